/*
 * Decides what follows a user action or system event, holding the event table and the settings in
 * memory and reaching the user through ProgramScreen. Updates, reloads and the saves of a running
 * session go through ChangeTable, which refreshes the grid and hands a failure to Report. Saves
 * meet in WriteFiles, which settles under the folder's lock whose events are written. Three flags
 * steer this: dataChanged_ for the hide question, eventsEdited_ for conflicts over the event file,
 * startUpLoadFailed_ while the table is not the stored one.
 */
#include "program/reminder_program.h"

#include "common/errors.h"
#include "composer/update_cycle.h"
#include "program/error_report_text.h"
#include "program/failing_cell.h"

#include <algorithm>
#include <iterator>

namespace ternak::program {
namespace {

constexpr std::string_view SaveQuestionCaption = "Данные изменены";
constexpr std::string_view SaveQuestionText = "Хотите сохранить изменения?";

constexpr std::string_view ConflictCaption = "Файл событий изменён";
constexpr std::string_view ConflictText =
    "Другая программа изменила файл событий, а в окне есть несохранённые изменения.\n"
    "Сохранить события из окна? «Нет» — взять события из файла.\n"
    "Отброшенные события сохраняются в резервный файл.";

std::string StartUpBackupNotice(const std::string& backup) {
    return "События из файла не были загружены при запуске. Прежний файл событий сохранён как " +
           backup + ".";
}

std::string ChangedFileBackupNotice(const std::string& backup) {
    return "Файл событий был изменён другой программой. Прежний файл событий сохранён как " +
           backup + ".";
}

std::string WindowEventsBackupNotice(const std::string& backup) {
    return "События из окна сохранены как " + backup + ".";
}

constexpr std::string_view UnkeptWindowEventsNotice =
    "События из окна не удалось сохранить в резервный файл.";

// Where a conversion stopped, as the grid shows it: "Строка 3, «за ...(дн)»: ".
std::string CellPlaceText(int row, int column) {
    return "Строка " + std::to_string(row) + ", «" + std::string(HeaderTexts.at(column)) + "»: ";
}

std::string SessionEndFailureNotice(std::string failure) {
    if (!failure.ends_with('.')) {
        failure += '.';
    }
    return "При завершении сеанса файлы не удалось записать: " + failure;
}

} // namespace

// The members after environment_ are built from the member, not from the parameter, which has been
// moved from by then; environment_ must therefore stay declared ahead of them.
ReminderProgram::ReminderProgram(ProgramEnvironment environment, ProgramScreen& screen)
    : environment_(std::move(environment)), screen_(screen), files_(environment_.appDir),
      nextStartNotice_(environment_.appDir), backgroundSync_(environment_.postToWindow) {}

DateContext ReminderProgram::Dates() const {
    return {environment_.today(), environment_.dateFormat};
}

FileLock ReminderProgram::LockFiles(LockMode mode) const {
    return files_.Lock(mode, environment_.lockPatience, environment_.waitHandlingEvents);
}

// The cell is looked for only after a ConversionError and only when the caller named a row to
// start from; other failures are told without a place. Before the program ends, edited events are
// kept aside, because EndProgramAtOnce runs no close handler that could save them.
bool ReminderProgram::Report(const std::exception& failure, std::optional<int> failingCellFrom) {
    std::string message = FailureMessage(failure, Language::Russian);
    std::optional<CellPosition> cell;
    if (failingCellFrom && dynamic_cast<const ConversionError*>(&failure) != nullptr) {
        cell = FailingCell(table_, Dates(), failure.what(), *failingCellFrom);
        if (cell) {
            message.insert(0, CellPlaceText(cell->row, cell->column));
        }
    }
    if (screen_.ReportError(ErrorReportText(message)) == ErrorReportChoice::GoOn) {
        // The user sees where the work stopped, to correct the cell.
        if (cell) {
            screen_.SelectCell(cell->row, cell->column);
        }
        return true;
    }
    KeepEditedEventsAside();
    screen_.EndProgramAtOnce();
    return false;
}

void ReminderProgram::KeepEditedEventsAside() {
    if (!eventsEdited_) {
        return;
    }
    // Not under the lock: the backup's name is new, and the lock may be what failed.
    std::string notice;
    try {
        notice = WindowEventsBackupNotice(files_.KeepEventsAside(table_, Dates()));
    } catch (const std::exception&) {
        notice = UnkeptWindowEventsNotice;
    }
    screen_.ShowMessage(notice);
}

// The grid is refreshed before the report opens, so behind the modal report it already shows what
// a failed step left. The user's choice in the report is not passed on: false means just that the
// step failed.
bool ReminderProgram::ChangeTable(const std::function<void()>& step,
                                  std::optional<int> failingCellFrom) {
    try {
        step();
    } catch (const std::exception& failure) {
        screen_.RefreshGrid();
        Report(failure, failingCellFrom);
        return false;
    }
    screen_.RefreshGrid();
    return true;
}

void ReminderProgram::Start() {
    updatedFor_ = environment_.today();
    screen_.ShowScreenSize(environment_.screenWidth, environment_.screenHeight);
    ShowKeptNotice();
    try {
        LoadFiles();
    } catch (const std::exception& failure) {
        // From here on EventFileMayHaveChanged does not reload and SaveAll does not ask about a
        // conflict, until a save succeeds and Saved clears the flag.
        startUpLoadFailed_ = true;
        Report(failure);
        return;
    }
    // Shows the font of the start alone; choosing another one later does not change it.
    screen_.ShowStartUpFont(settings_.font.name + ";" + std::to_string(settings_.font.size));
    RequestSync({.updateAfter = true});
}

void ReminderProgram::LoadFiles() {
    // What was read before a failure stays, in the controls too.
    const auto show = [this] {
        screen_.ShowSettings(settings_);
        screen_.RefreshGrid();
    };
    try {
        // The lock lives within the try block, so it is released before show runs, after a success
        // as after a failure.
        const FileLock lock = LockFiles(LockMode::Shared);
        const SettingsFileState state =
            files_.Load(settings_, table_, environment_.defaultOutputPath, Dates());
        if (state.chooserColor) {
            chooserColor_ = *state.chooserColor;
        }
    } catch (...) {
        show();
        throw;
    }
    show();
}

void ReminderProgram::WindowShown() {
    if (shownBefore_) {
        return;
    }
    shownBefore_ = true;
    // What start-up put into the controls is no change of the user's.
    dataChanged_ = false;
    if (environment_.trayAvailable) {
        screen_.HideWindowWhenIdle();
    }
}

void ReminderProgram::EventFileMayHaveChanged() {
    // The disk is asked last, when neither flag has ruled out a reload: edits would be
    // overwritten, and after a failed start the next save deals with the stored file.
    if (!eventsEdited_ && !startUpLoadFailed_ &&
        files_.EventFileOnDisk() == EventFileState::Changed) {
        ReloadEvents();
    }
}

void ReminderProgram::ReloadEvents() {
    ChangeTable([this] {
        const FileLock lock = LockFiles(LockMode::Shared);
        files_.ReloadEvents(table_, Dates());
    });
}

void ReminderProgram::UpdateDesktop() {
    EventFileMayHaveChanged();
    UpdateEnvironment update;
    update.dates = Dates();
    // Taken from the same dates the update works with, so midnight passing between two readings of
    // the clock cannot record another day. Set before the cycle runs: DayMayHaveChanged does not
    // repeat a failed update on the same day.
    updatedFor_ = update.dates.today;
    update.dotsPerInch = environment_.dotsPerInch;
    update.showMessage = [this](const std::string& message) { screen_.ShowMessage(message); };
    update.installer = environment_.installer;
    update.painter = environment_.painter;
    update.decoder = environment_.decoder;
    // A desktop that cannot be told is not reported: the picture is written all the same.
    ChangeTable(
        [&] {
            files_.MakeFolderFor(settings_.outputPath);
            RunUpdateCycle(table_, settings_, update, lines_);
        },
        1);
}

void ReminderProgram::DayMayHaveChanged() {
    // Unequal, not later: a clock set back by a day updates the desktop too.
    if (environment_.today() != updatedFor_) {
        UpdateDesktop();
    }
}

std::chrono::milliseconds ReminderProgram::UntilNextDay() const {
    // The namespace is spelled out because this method's name hides the free function's.
    return program::UntilNextDay(environment_.now(), environment_.localTimeAt);
}

// The conditions run left to right, so the question comes up only with edited events, a start that
// loaded the files and an event file changed on disk. The answer No makes takeFileEvents true.
bool ReminderProgram::SaveAll() {
    // Asked before the files are locked: no other program waits on the user's answer.
    const bool takeFileEvents = eventsEdited_ && !startUpLoadFailed_ &&
                                files_.EventFileOnDisk() == EventFileState::Changed &&
                                !AskKeepWindowEvents();
    // Declared outside the step, so that a backup name already filled in survives a failure later
    // in the step.
    Backups backups;
    const bool saved = ChangeTable([&] {
        WriteFiles(takeFileEvents, environment_.lockPatience, environment_.waitHandlingEvents,
                   backups);
    });
    // Whatever went aside stays there, saved or not: the user is told of it.
    for (const std::string& notice : BackupNotices(backups)) {
        screen_.ShowMessage(notice);
    }
    // After the notices, since BackupNotices chooses its text by startUpLoadFailed_, which Saved
    // clears.
    if (saved) {
        Saved();
    }
    return saved;
}

void ReminderProgram::WriteFiles(bool takeFileEvents, std::chrono::milliseconds lockPatience,
                                 const LockWait& wait, Backups& backups) {
    const FileLock lock = files_.Lock(LockMode::Exclusive, lockPatience, wait);
    // Checked under the lock, as the file may have changed since SaveAll looked. With edited
    // events and takeFileEvents false the reload is skipped and the window's events are saved;
    // with unedited events a changed file is taken without asking.
    if ((takeFileEvents || !eventsEdited_) && !startUpLoadFailed_ &&
        files_.EventFileOnDisk() == EventFileState::Changed) {
        if (eventsEdited_) {
            backups.windowEvents = files_.KeepEventsAside(table_, Dates());
        }
        try {
            files_.ReloadEvents(table_, Dates());
        } catch (const FileError&) {
            // The save below keeps the file that could not be read aside, and says where.
        }
    }
    backups.storedEvents = files_.Save(settings_, table_, Dates());
}

// Leaves dataChanged_ to the callers: Save clears it before saving, Hide only after a success.
void ReminderProgram::Saved() {
    eventsEdited_ = false;
    startUpLoadFailed_ = false;
}

// Goes straight to WriteFiles, because SaveAll would ask and report on the screen. The notices are
// collected for nextStartNotice_ instead, and after a good save they are made before Saved clears
// startUpLoadFailed_, which their text depends on.
void ReminderProgram::SessionEnding() {
    Backups backups;
    std::vector<std::string> notices;
    try {
        // The session gives seconds, not a window to handle events in.
        WriteFiles(false, SessionEndLockPatience, {}, backups);
        notices = BackupNotices(backups);
        Saved();
    } catch (const std::exception& failure) {
        notices.push_back(SessionEndFailureNotice(FailureMessage(failure, Language::Russian)));
        try {
            backups.windowEvents = files_.KeepEventsAside(table_, Dates());
        } catch (const std::exception&) {
            // Nowhere to keep them: the notice says only that the save failed.
        }
        std::ranges::move(BackupNotices(backups), std::back_inserter(notices));
    }
    for (const std::string& notice : notices) {
        try {
            nextStartNotice_.Add(notice);
        } catch (const std::exception&) {
            // A folder that takes no file takes no notice either.
        }
    }
    // WriteFiles may have reloaded the table, and here no ChangeTable refreshes the grid after it.
    screen_.RefreshGrid();
}

bool ReminderProgram::AskKeepWindowEvents() {
    return screen_.AskYesNo(std::string(ConflictCaption), std::string(ConflictText));
}

std::vector<std::string> ReminderProgram::BackupNotices(const Backups& backups) const {
    std::vector<std::string> notices;
    if (backups.windowEvents) {
        notices.push_back(WindowEventsBackupNotice(*backups.windowEvents));
    }
    if (backups.storedEvents) {
        notices.push_back(startUpLoadFailed_ ? StartUpBackupNotice(*backups.storedEvents)
                                             : ChangedFileBackupNotice(*backups.storedEvents));
    }
    return notices;
}

void ReminderProgram::ShowKeptNotice() {
    std::optional<std::string> notice;
    try {
        notice = nextStartNotice_.Take();
    } catch (const std::exception& failure) {
        Report(failure);
        return;
    }
    if (notice) {
        screen_.ShowMessage(*notice);
    }
}

void ReminderProgram::Save() {
    // Cleared first: a failed save leaves it cleared.
    dataChanged_ = false;
    // A sync works on the event file, so it is asked for only once the save has put the window's
    // events there.
    if (SaveAll()) {
        RequestSync({});
    }
}

// Answering No still hides the window and leaves dataChanged_ set, so the next Hide asks again. A
// failed save returns early with the flag set too.
void ReminderProgram::Hide() {
    if (dataChanged_ &&
        screen_.AskYesNo(std::string(SaveQuestionCaption), std::string(SaveQuestionText))) {
        if (!SaveAll()) {
            return;
        }
        dataChanged_ = false;
    }
    if (environment_.trayAvailable) {
        screen_.HideWindow();
    } else {
        screen_.MinimiseWindow();
    }
}

void ReminderProgram::ShowFromTray() {
    screen_.ShowWindow();
}

bool ReminderProgram::Close() {
    // dataChanged_ is not consulted, so a change that does not set it, such as ticking the
    // auto-advance box, is written as well.
    return SaveAll();
}

void ReminderProgram::ChooseWallpaper() {
    std::string file = screen_.PickWallpaperFile();
    if (file.empty()) {
        return;
    }
    settings_.wallpaperPath = std::move(file);
    dataChanged_ = true;
    screen_.ShowSettings(settings_);
}

void ReminderProgram::ChooseFont() {
    if (std::optional<TextFont> font = screen_.PickFont(settings_.font)) {
        settings_.font = std::move(*font);
    }
    // A cancelled font dialog counts as a change too.
    dataChanged_ = true;
}

void ReminderProgram::ChooseBoxColor() {
    if (const std::optional<Color> color = screen_.PickColor(chooserColor_)) {
        chooserColor_ = *color;
    }
    // Runs after a cancel too: with chooserColor_ at 0 and a red box, cancelling turns the box
    // black.
    settings_.boxColor = chooserColor_;
    dataChanged_ = true;
    screen_.ShowSettings(settings_);
}

// Returns a reference, so that SettingTextChanged assigns straight into settings_. MaxLineLength
// leaves the switch for the final return, which gives the function a result on every path.
std::string& ReminderProgram::SettingTextOf(SettingText setting) {
    switch (setting) {
    case SettingText::TextLeft:
        return settings_.textX;
    case SettingText::TextTop:
        return settings_.textY;
    case SettingText::OutputPath:
        return settings_.outputPath;
    case SettingText::MaxLineLength:
        break;
    }
    return settings_.maxLineLength;
}

void ReminderProgram::SettingTextChanged(SettingText setting, std::string text) {
    SettingTextOf(setting) = std::move(text);
    dataChanged_ = true;
}

void ReminderProgram::AutoAdvanceChanged(bool on) {
    // Ticking the box alone is no change the hide question asks about.
    settings_.autoAdvance = on;
}

} // namespace ternak::program
