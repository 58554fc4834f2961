#pragma once

#include "calendar/event_import.h"
#include "composer/reminder_lines.h"
#include "program/background_sync.h"
#include "events/event_table.h"
#include "events/row_operations.h"
#include "program/next_start_notice.h"
#include "program/program_environment.h"
#include "program/program_screen.h"
#include "settings/program_files.h"
#include "settings/settings.h"

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ternak::program {

// The desktop is redrawn this often, counted from the start, whether the window is shown or not.
inline constexpr std::chrono::hours UpdateInterval{1};

// How long the save at the session's end waits for another program's hold on the files: the
// session gives a few seconds in all before it ends the program.
inline constexpr std::chrono::seconds SessionEndLockPatience{2};

// The settings the user types into edit boxes.
enum class SettingText { TextLeft, TextTop, OutputPath, MaxLineLength };

// What the grid's context menu runs on the current row.
enum class RowOperation { Insert, ChangeNextDate, MarkDone, Close, Reopen, Delete };

// The reminder program without its toolkit: everything the window decides. It owns the events,
// the settings as the window's controls hold them, the program's files, the flag of unsaved
// changes and the lines of the last update. The window calls one method per user action or
// system event and does what the program asks of it through ProgramScreen.
//
// Rows are the event table's: row 0 is the header, row 1 the first event. A failure in any
// action is reported through the screen; it ends that action and leaves what was done until then.
class ReminderProgram {
public:
    // `screen` outlives the program; nothing is asked of it before Start.
    ReminderProgram(ProgramEnvironment environment, ProgramScreen& screen);

    // The start-up sequence, before the window is first shown: what the last session's end could
    // not tell, the settings and the events from their files, the font label, then one desktop
    // update, after a sync where the folder syncs. A failing step is reported and ends the sequence there.
    void Start();
    // The window has been shown. The first time, what start-up put into the controls stops
    // counting as a change, and the window goes to the notification area once it is painted.
    void WindowShown();
    // "Обновить рабочий стол". An event file that another program wrote is taken first, as
    // EventFileMayHaveChanged does.
    void UpdateDesktop();
    // Every tick of the hourly timer: where the folder syncs, the sync runs first and the desktop
    // is updated when it ends, whatever its outcome; else the desktop is updated at once.
    void HourPassed();
    // The local date may have changed: the next day began, the system woke or its clock was set.
    // Updates the desktop when today is no longer the day of the last update.
    void DayMayHaveChanged();
    // How long until the next local day begins, by the environment's clock.
    std::chrono::milliseconds UntilNextDay() const;
    // Something in the files' folder changed. When another program wrote the event file and the
    // user changed no event since the last load or save, the events are read anew; with the
    // user's changes pending, the next save asks which events to keep. The dates that an update
    // moved on are no change of the user's: the next update moves them on again from the new
    // events. A file that cannot be read is reported; the events stay as they were.
    void EventFileMayHaveChanged();
    // "Записать": saves. Asks only when another program changed the event file while the user
    // changed events too: which events to keep. The others are kept in a backup file beside.
    // A folder that syncs is synced after the save.
    void Save();
    // "Скрыть": asks to save when something changed, then hides the window (minimises it without
    // a notification area). When the agreed save fails, the window stays.
    void Hide();
    // "Открыть" and a double-click on the notification-area icon.
    void ShowFromTray();
    // The window is closed, which ends the program: saves without asking. False when the save
    // failed; the program then goes on as it was.
    bool Close();
    // The session ends (logout, shutdown) or the system asks the program to end; the window has
    // written what its open cell editor held. Saves as Close does, but within the few seconds the
    // session gives and with nobody to answer: nothing is asked or shown, the lock is awaited
    // briefly, the window's events win over those another program wrote (which go to a backup),
    // and a failed save keeps the window's events in a backup. The next start tells of every
    // backup.
    void SessionEnding();

    // The settings controls.
    void ChooseWallpaper();
    void ChooseFont();
    void ChooseBoxColor();
    // The user changed the text of an edit box.
    void SettingTextChanged(SettingText setting, std::string text);
    void AutoAdvanceChanged(bool on);

    // The event grid.
    // Whether the grid's cell editor may write into a cell of the column: the next date changes
    // only through the program.
    static bool CellEditable(int column);
    // A cell is about to become the current one: the text the flag chooser opens with when the
    // cell gets the chooser, else nothing.
    std::optional<std::string> CellSelected(int row, int column) const;
    // The cell editor wrote `text` into a cell. False for a cell it may not write.
    bool CellTextWritten(int row, int column, std::string text);
    // An edit of `row` ended. Returns where the event of `currentRow` stands afterwards, so that
    // the current cell can stay with it.
    int EditFinished(int row, int currentRow);
    // The flag chooser over the flag cell of `row` was left with `choice`. Only its items are
    // written; tells whether the cell was.
    bool ChooserCommitted(int row, std::string_view choice);
    // Whether moving down from (row, column) appends an empty row: from the last row, outside the
    // next date, when that row holds some text.
    bool AppendsRowBelow(int row, int column) const;
    void AppendEmptyRow();
    // Which of the context menu's operations `row` allows; without an event row, only a new event.
    RowActionState RowActionsFor(int row) const;
    // Runs the operation on `row`, the current row. Returns the row the current cell goes to: where
    // the event stands after a chosen date, else `row` itself.
    int RowOperationChosen(RowOperation operation, int row);
    // On a next date the program takes the double-click and lets the user pick the date: then
    // where the row's event stands afterwards, as for RowOperationChosen; else nothing.
    std::optional<int> CellDoubleClicked(int row, int column);
    // "Импорт событий…": appends the events of a calendar or address book the user picks that the
    // table lacks, as ternak-cli's import does, and shows what was imported, skipped and already
    // there. Without unsaved event edits the event file is written at once, under the folder's
    // lock, with another program's change taken first; with them the new rows join them in the
    // grid and the next save writes them all, asking as it always does when another program
    // wrote meanwhile. Returns where the event of `currentRow` stands afterwards.
    int ImportChosen(int currentRow);
    // "Экспорт событий…": writes the events the grid shows, unsaved edits included, as an
    // iCalendar calendar to the file the user picks, and says where and how many.
    void ExportChosen();

    // Sync with a CalDAV server. A sync runs on a thread of its own under the folder's lock and
    // writes the event file as another program would: without unsaved event edits the window
    // reads it anew, with them the next save asks which events to keep. A sync that changed the
    // events updates the desktop. A failure never stops the reminders: it is told once, not
    // again hour after hour until a sync goes through, and the next hour tries again.
    // "Синхронизировать": syncs now and tells what was sent, received and removed, or why not;
    // without an address the sync dialog opens instead.
    void SyncChosen();
    // "Синхронизация…": the address and the user go into the settings file, a password typed
    // into the dialog into the system's keyring; then the folder syncs as SyncChosen does.
    void SyncSettingsChosen();
    // A sync is running.
    bool Syncing() const;

    // True when the user changed something since start-up or the last save.
    bool DataChanged() const { return dataChanged_; }
    const Settings& CurrentSettings() const { return settings_; }
    EventTable& Table() { return table_; }
    const EventTable& Table() const { return table_; }
    const ReminderLines& Lines() const { return lines_; }
    bool TrayAvailable() const { return environment_.trayAvailable; }
    // How the grid's dates read.
    const DateFormat& UserDateFormat() const { return environment_.dateFormat; }
    // The folder of the settings and event files.
    const std::string& FilesFolder() const { return files_.AppDir(); }

private:
    DateContext Dates() const;
    // The folder's lock; a wait for it keeps the window alive.
    FileLock LockFiles(LockMode mode) const;
    void LoadFiles();
    // The backups a save made, beside the event file.
    struct Backups {
        std::optional<std::string> windowEvents;
        std::optional<std::string> storedEvents;
    };
    bool SaveAll();
    // The files written under the folder's lock, waited for as `wait` says. The stored events are
    // taken first when `takeFileEvents`, or when the user changed no event and another program
    // wrote them.
    void WriteFiles(bool takeFileEvents, std::chrono::milliseconds lockPatience,
                    const LockWait& wait, Backups& backups);
    void Saved();
    // Yes: the window's events stay and the file's go to a backup; No: the other way round.
    bool AskKeepWindowEvents();
    void ReloadEvents();
    void RunRowOperation(RowOperation operation, int row);
    // Imports the reading's events into the table, and into the event file when the user has no
    // unsaved event edits; tells whether the new rows joined such edits instead.
    bool ImportReading(const CalendarReading& reading, ImportCount& count);
    // The events in the grid are the user's, unsaved.
    void MarkEventsEdited();
    std::vector<std::string> BackupNotices(const Backups& backups) const;
    void ShowKeptNotice();
    // Runs a step that may change the table; the grid shows what it left, and a failure is
    // reported. With `failingCellFrom`, a cell that did not convert becomes the current one after
    // the report, looked for in that row first. True when the step went through.
    bool ChangeTable(const std::function<void()>& step,
                     std::optional<int> failingCellFrom = std::nullopt);
    // False when the user chose to end the program. A conversion that failed in a cell is told
    // of with the cell's place, looked for from `failingCellFrom` on, and the cell is selected.
    bool Report(const std::exception& failure, std::optional<int> failingCellFrom = std::nullopt);
    // Before the program ends without saving, the edited events go into a backup the user is
    // told of.
    void KeepEditedEventsAside();
    std::string& SettingTextOf(SettingText setting);
    // What a sync is for besides the sync itself.
    struct SyncWish {
        bool updateAfter = false; // the desktop is updated once it ends, whatever its outcome
        bool tell = false;        // its outcome is told even when it went through
    };
    // The program syncs: it may, and the settings name an address.
    bool FolderSyncs() const;
    // Starts a sync, or asks for one more after the running one; without one the desktop is
    // updated at once when the wish says so.
    void RequestSync(SyncWish wish);
    void SyncEnded(SyncWish wish, BackgroundSync::Outcome outcome);

    ProgramEnvironment environment_;
    ProgramScreen& screen_;
    ProgramFiles files_;
    NextStartNotice nextStartNotice_;
    EventTable table_ = EventTable::Design();
    Settings settings_ = DesignSettings();
    // The colour chooser's own colour, black until the settings file sets it; the box takes it
    // even from a cancelled chooser.
    Color chooserColor_ = 0;
    ReminderLines lines_;
    bool dataChanged_ = false;
    // The events in the grid differ from those last loaded or saved by the user's own hand.
    bool eventsEdited_ = false;
    // The row whose day, month or year the open edit changed: its next date is worked out anew
    // when the edit ends.
    std::optional<EventTable::RowId> datesEditedRow_;
    // Start-up did not read the event file: the table is not the user's until the first save,
    // which keeps the stored events aside.
    bool startUpLoadFailed_ = false;
    bool shownBefore_ = false;
    // The day the desktop was last updated for, or start-up's when no update came so far.
    Date updatedFor_;
    // A sync asked for while one ran, and the message of the last sync when it failed.
    std::optional<SyncWish> nextSync_;
    std::optional<std::string> lastSyncFailure_;
    // Last: a running sync ends before anything it reports to goes.
    BackgroundSync backgroundSync_;
};

} // namespace ternak::program
