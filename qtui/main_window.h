#pragma once

#include "program/program_environment.h"
#include "program/program_screen.h"
#include "program/reminder_program.h"
#include "qtui/box_color_dialog.h"

#include <chrono>
#include <functional>

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace ternak::platform {
class WallClockAlarm;
}

namespace ternak::qtui {

class ColorSwatch;
class DesignScale;
class EventGrid;
class FolderWatcher;

// The program's one window: the event grid, the settings controls, the buttons, the
// notification-area icon, the hourly timer and the alarm for the next day. It passes what the user
// does on to the program and shows what the program asks it to.
class MainWindow : public QWidget, private program::ProgramScreen {
    Q_OBJECT
public:
    explicit MainWindow(program::ProgramEnvironment environment, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence, before the window is first shown.
    void Start();

    program::ReminderProgram& Program() { return program_; }

    // The session ends, or the system asks the program to end: the open cell edit ends and
    // everything is saved with no question and no message, the events kept in a backup when the
    // save fails. Ending the program is left to the caller.
    void SaveForSessionEnd();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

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

    static program::ProgramEnvironment WithWindowEventLoop(program::ProgramEnvironment environment,
                                                           MainWindow* window);
    // Whether what another thread or program did may change the window's events now.
    bool Idle() const;
    // Runs the task at once when the window is idle, else tries again a little later.
    void RunWhenIdle(const std::function<void()>& task);
    static constexpr std::chrono::milliseconds IdleRetry{1000};

    void BuildControls(const DesignScale& scale, QWidget* page);
    void BuildTray();
    // Another program may have written the event file.
    void FolderChanged();
    // The next day began, or the clock was set (a wake from sleep too).
    void DayAlarmRang();
    // Sets the alarm for the next local midnight. Set anew after every timed update, so that a
    // new time zone counts from the next hour at the latest.
    void AwaitNextDay();
    // Tells the program of every change of the edit box's text.
    void PassOnEdits(QLineEdit* edit, program::SettingText setting);

    bool waitingForLock_ = false;
    program::ReminderProgram program_;
    BoxColorDialog boxColorDialog_;

    EventGrid* eventGrid_ = nullptr;
    QCheckBox* autoAdvanceBox_ = nullptr;
    QLabel* screenWidthLabel_ = nullptr;
    QLabel* screenHeightLabel_ = nullptr;
    QLineEdit* textLeftEdit_ = nullptr;
    QLineEdit* textTopEdit_ = nullptr;
    QLabel* wallpaperPathLabel_ = nullptr;
    QLabel* startUpFontLabel_ = nullptr;
    ColorSwatch* boxColorSwatch_ = nullptr;
    QLineEdit* maxLineLengthEdit_ = nullptr;
    QLineEdit* outputPathEdit_ = nullptr;
    QSystemTrayIcon* trayIcon_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QTimer* hourlyTimer_ = nullptr;
    platform::WallClockAlarm* dayAlarm_ = nullptr;
    FolderWatcher* folderWatcher_ = nullptr;
};

} // namespace ternak::qtui
