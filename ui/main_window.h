#pragma once

#include "composer/reminder_lines.h"
#include "settings/text_font.h"
#include "events/dates.h"
#include "events/event_table.h"
#include "platform/wallpaper_installer.h"
#include "settings/program_files.h"
#include "settings/settings.h"

#include <memory>

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTimer;

namespace ternak::ui {

class ColorDialog1;
class EventGrid;
class ColorSwatch;

// What the window takes from the system it runs on; tests give their own.
struct WindowEnvironment {
    std::string appDir;            // with its final separator
    std::string defaultOutputPath; // where the picture goes unless the settings say otherwise
    DateFormat dateFormat;
    std::function<Date()> today;
    std::unique_ptr<platform::WallpaperInstaller> installer; // null: nothing is installed
    bool trayAvailable = true;
};

// Form1, the program's one window: the event grid, the settings' controls, the buttons, the
// notification-area icon and the hourly timer. The settings live in the controls; loading,
// saving and the desktop update are the core's, called with the controls' values.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(WindowEnvironment environment, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence: the files into the controls and the grid, then one desktop
    // update. A failing step is reported and ends the sequence there.
    void Start();

    // True when the user changed something since start-up or the last save.
    bool DataChanged() const { return dataChanged_; }

    // The settings as the controls hold them now.
    Settings CurrentSettings() const;
    EventTable& Table() { return table_; }

    // Button3Click: one desktop update with the controls' values.
    void UpdateDesktop();
    // Button6Click.
    void Save();
    // Button5Click: asks to save when something changed, then hides (or minimises when there
    // is no notification area to come back from).
    void HideToTray();
    // "Открыть" and a double-click on the icon.
    void ShowFromTray();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildTray();
    void ApplySettings(const Settings& settings);
    void LoadAtStartUp();
    bool SaveAll();
    void Report(const std::exception& error);
    void MarkChanged() { dataChanged_ = true; }
    DateContext Dates() const;

    void ChooseWallpaper();
    void ChooseFont();
    void ChooseBoxColor();

    WindowEnvironment environment_;
    ProgramFiles files_;
    EventTable table_ = EventTable::Design();
    ReminderLines lines_;
    TextFont font_;
    bool dataChanged_ = false;
    bool shownOnce_ = false;

    EventGrid* grid_ = nullptr;
    QCheckBox* chkAuto_ = nullptr;
    QLabel* label4_ = nullptr;
    QLabel* label5_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QLineEdit* edit2_ = nullptr;
    QLabel* label7_ = nullptr;
    QLabel* label8_ = nullptr;
    ColorSwatch* shape1_ = nullptr;
    QLineEdit* edMaxLen_ = nullptr;
    QLineEdit* edit3_ = nullptr;
    std::unique_ptr<ColorDialog1> colorDialog1_;
    QSystemTrayIcon* trayIcon1_ = nullptr;
    QMenu* popupMenu2_ = nullptr;
    QTimer* timer1_ = nullptr;
};

} // namespace ternak::ui
