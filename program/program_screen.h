#pragma once

#include "events/dates.h"
#include "settings/settings.h"

#include <optional>
#include <string>

namespace ternak::program {

// How the user answered the error report.
enum class ErrorReportChoice {
    GoOn, // "Продолжить", Escape or the close box: back to what the program was doing
    EndProgram, // "Завершить программу": the program ends at once, without saving
};

// What the sync dialog starts from and the user leaves it with: where the events are synced and as
// whom, and a password to keep in the system's keyring (empty: the one kept stays).
struct SyncDialogValues {
    std::string address;
    std::string user;
    std::string password;

    friend bool operator==(const SyncDialogValues&, const SyncDialogValues&) = default;
};

// What the program needs of the window it lives in. The window tells the program of the user's
// actions (ReminderProgram's methods); the program answers through this. Every call that waits
// for the user is modal.
class ProgramScreen {
public:
    virtual ~ProgramScreen() = default;

    // A question with the answers Yes and No; true for Yes. Closed without an answer: No.
    virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
    // A message titled with the program's name; returns once the user has seen it.
    virtual void ShowMessage(const std::string& text) = 0;
    // The error report: the text with the choices "Продолжить" and "Завершить программу".
    virtual ErrorReportChoice ReportError(const std::string& text) = 0;
    // Ends the program at once: nothing is saved and no close handler runs.
    virtual void EndProgramAtOnce() = 0;

    // A bitmap file for the wallpaper; empty when the user cancelled.
    virtual std::string PickWallpaperFile() = 0;
    // A calendar or address book to import (ImportFileFilters), and the file to export the events
    // to (ExportFileFilters; a file that exists is replaced only when the user agrees): the full
    // path, empty when the user cancelled.
    virtual std::string PickImportFile() = 0;
    virtual std::string PickExportFile() = 0;
    // The text font, edited from `current`; nothing when the user cancelled.
    virtual std::optional<TextFont> PickFont(const TextFont& current) = 0;
    // The box colour, chosen from `current`; nothing when the user cancelled.
    virtual std::optional<Color> PickColor(Color current) = 0;
    // A day, starting at `initial`; `initial` again when the user cancelled.
    virtual Date PickDate(Date initial) = 0;
    // The sync dialog ("Синхронизация…", its texts in sync_dialog_texts.h), filled from `current`
    // with the password field empty; nothing when the user cancelled.
    virtual std::optional<SyncDialogValues> AskSyncSettings(const SyncDialogValues& current) = 0;

    // The settings controls show these values. What the program puts there is no user's edit.
    virtual void ShowSettings(const Settings& settings) = 0;
    // The reference labels: the screen's size, and the font in force at start-up as "name;size".
    virtual void ShowScreenSize(int width, int height) = 0;
    virtual void ShowStartUpFont(const std::string& text) = 0;
    // The event grid shows the table anew: rows may have changed, moved, come or gone.
    virtual void RefreshGrid() = 0;
    // The grid's current cell becomes that cell of the table.
    virtual void SelectCell(int row, int column) = 0;

    // The window: visible and in front; out of sight, with the program going on in the
    // notification area; minimised; hidden once it has been shown and painted.
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    virtual void MinimiseWindow() = 0;
    virtual void HideWindowWhenIdle() = 0;
};

} // namespace ternak::program
