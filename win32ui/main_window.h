#pragma once

#include "program/program_environment.h"
#include "program/program_screen.h"
#include "program/reminder_program.h"
#include "win32ui/dialogs.h"
#include "win32ui/event_grid.h"
#include "win32ui/folder_watcher.h"
#include "win32ui/tray_icon.h"
#include "win32ui/window_tasks.h"

#include <deque>
#include <memory>

#include <windows.h>

namespace ternak::win32ui {

// The program's one window: the event grid, the settings controls, the buttons, the
// notification-area icon and the hourly timer. It passes what the user does on to the program
// and shows what the program asks it to. The window has no taskbar button: it is owned by a
// hidden application window titled "ternak".
class SiteLink;

class MainWindow : private program::ProgramScreen {
public:
    // `showRequest`: the message another start for the same folder sends; 0 for none.
    MainWindow(program::ProgramEnvironment environment, UINT showRequest);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND Handle() const { return window_; }
    // The start-up sequence, before the window is first shown.
    void Start();
    // Shows the window the first time; it goes to the notification area once painted.
    void Show();
    // The message loop until the window ends: messages, and changes in the files' folder.
    int Run();
    // One round of it: waits up to `milliseconds` for a message or a change in the folder and
    // handles whatever came. False once the window has ended.
    bool HandleWaiting(DWORD milliseconds);

    program::ReminderProgram& Program() { return program_; }
    EventGrid& Grid() { return *grid_; }

private:
    bool AskYesNo(const std::string& caption, const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    program::ErrorReportChoice ReportError(const std::string& text) override;
    void EndProgramAtOnce() override;
    std::string PickWallpaperFile() override;
    std::string PickImportFile() override;
    std::string PickExportFile() override;
    std::optional<TextFont> PickFont(const TextFont& current) override;
    std::optional<Color> PickColor(Color current) override;
    Date PickDate(Date initial) override;
    std::optional<program::SyncDialogValues>
    AskSyncSettings(const program::SyncDialogValues& current) override;
    void ShowSettings(const Settings& settings) override;
    void ShowScreenSize(int width, int height) override;
    void ShowStartUpFont(const std::string& text) override;
    void RefreshGrid() override;
    void SelectCell(int row, int column) override;
    void ShowWindow() override;
    void HideWindow() override;
    void MinimiseWindow() override;
    void HideWindowWhenIdle() override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Command(int id, int code, HWND control);
    // The environment with what the window gives the program: a wait for the files' lock that
    // keeps handling the window's messages, and tasks run on the window's thread.
    program::ProgramEnvironment WithWindowParts(program::ProgramEnvironment environment);
    void HandleMessagesFor(std::chrono::milliseconds time);
    // Whether what another thread or program did may change the window's events now: no cell is
    // being edited, no dialog is open and no save waits for the lock.
    bool Idle() const;
    // Another program may have written the event file.
    void FolderChanged();
    // Runs the tasks posted to the window, once it is idle; else tries again a little later.
    void RunTasksWhenIdle();
    // Logout or shutdown: the open cell edit and everything else saved, with nothing asked.
    void SaveForSessionEnd();
    // The local date may have changed: the next day began, the system woke or its clock was set.
    void DayMayHaveChanged();
    void AwaitNextDay();
    bool DrawItem(const DRAWITEMSTRUCT& item) const;

    void BuildControls();
    // A child of the window at the design's position, scaled to the screen's resolution.
    HWND Add(const wchar_t* windowClass, const wchar_t* text, DWORD style, int left, int top,
             int width, int height, int id = 0);
    // The same, inside a group box whose design position is (groupLeft, groupTop).
    HWND AddInGroup(int groupLeft, int groupTop, const wchar_t* windowClass, const wchar_t* text,
                    DWORD style, int left, int top, int width, int height, int id = 0);
    int Scaled(int pixels) const;
    void SetWallpaperLabel(const std::string& path);

    // Made before the program, which takes its poster.
    WindowTasks tasks_;
    program::ReminderProgram program_;
    int dotsPerInch_;
    UINT showRequest_;
    HWND owner_ = nullptr;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    std::unique_ptr<EventGrid> grid_;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<FolderWatcher> folderWatcher_;
    std::unique_ptr<SiteLink> siteLink_;
    int exitCode_ = 0;
    // The program was told to end while it waited for the files' lock.
    bool quitting_ = false;
    bool waitingForLock_ = false;
    // Posted tasks that wait for the window to be idle, oldest first.
    std::deque<std::unique_ptr<WindowTasks::Task>> waitingTasks_;
    BoxColorChooser boxColorChooser_;
    Color boxColor_ = 0;
    // What the program writes into the controls is no edit of the user's.
    bool showingSettings_ = false;
    // The control that had the keys when the window was last deactivated.
    HWND focusedControl_ = nullptr;
};

} // namespace ternak::win32ui
