/*
 * Builds the main window and drives the work behind it: loading, the wallpaper update, saving and
 * the tray icon. The controls themselves hold most of the settings: CurrentSettings reads them for
 * an update or a save, and ApplySettings fills them after loading, while the font and the event
 * table are members. The constructor builds everything and starts the hourly timer; Start then
 * loads the files and makes the first update. Loading, updating and saving show the grid anew even
 * when they fail, then the error is reported. dataChanged_ marks unsaved edits and decides whether
 * hiding the window asks about them.
 */
#include "ui/main_window.h"

#include "common/errors.h"
#include "composer/update_cycle.h"
#include "platform/wallpaper_installer.h"
#include "ui/calendar_dialog.h"
#include "ui/color_dialog.h"
#include "ui/color_swatch.h"
#include "ui/error_report.h"
#include "ui/event_grid.h"
#include "ui/font_dialog.h"
#include "ui/link_label.h"
#include "ui/program_icon.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

namespace ternak::ui {
namespace {

constexpr int HourMs = 3600000;
constexpr int ClientWidth = 578;
constexpr int ClientHeight = 399;

// Inside a group box the design counts from the client area, below the frame and caption.
constexpr QPoint GroupClientOffset(2, 16);

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

std::string Utf8(const QString& text) {
    return text.toStdString();
}

template <typename Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Takes the design's client coordinates and adds the frame offset, as Qt counts from the group
// box's outer corner: Label2 at (9, 8) goes to (11, 24).
template <typename Widget>
Widget* PlaceInGroup(Widget* widget, const char* name, int left, int top, int width, int height) {
    return Place(widget, name, left + GroupClientOffset.x(), top + GroupClientOffset.y(), width,
                 height);
}

} // namespace

// The parameter is moved from first, so files_ must read appDir from environment_; this needs
// environment_ declared before files_ in the class.
MainWindow::MainWindow(WindowEnvironment environment, QWidget* parent)
    : QWidget(parent), environment_(std::move(environment)), files_(environment_.appDir),
      colorDialog1_(std::make_unique<ColorDialog1>()) {
    setObjectName("Form1");
    setWindowTitle("Напоминания на обоях");
    setWindowIcon(ProgramIcon());
    // A tool window: no taskbar button, the notification-area icon stands for the program.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    // The layout counts pixels for a 12-pixel interface font, narrower than most Linux defaults.
    QFont compact = font();
    compact.setPixelSize(11);
    setFont(compact);
    BuildControls();
    BuildTray();
    // The timer runs on while the window is hidden, so the desktop is updated every hour. Its
    // first timeout comes an hour after construction, which is why Start makes an update of its
    // own.
    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    timer1_->setInterval(HourMs);
    connect(timer1_, &QTimer::timeout, this, &MainWindow::UpdateDesktop);
    timer1_->start();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
    auto* groupBox3 = Place(new QGroupBox("События", this), "GroupBox3", 0, 0, 578, 192);
    // The grid calls these when an operation needs them, so today() is asked anew each time
    // instead of being fixed when the window is built.
    EventGrid::Services services{
        [this] { return Dates(); },
        [this](Date initial) { return PickDate(this, initial); },
        [this](const Error& error) { Report(error); },
    };
    grid_ = new EventGrid(table_, services, groupBox3);
    // This is what the group's frame leaves free: 578 less 2 on each side is 574, and 192 less 16
    // above and 2 below is 174.
    grid_->setGeometry(GroupClientOffset.x(), GroupClientOffset.y(), 574, 174);
    connect(grid_, &EventGrid::eventsChangedByUser, this, &MainWindow::MarkChanged);

    chkAuto_ = Place(new QCheckBox("Автоматическое выполнение периодических задач после "
                                   "наступления даты события",
                                   this),
                     "chkAuto", 8, 200, 491, 19);

    auto* groupBox1 =
        Place(new QGroupBox("Справочная информация", this), "GroupBox1", 8, 224, 264, 48);
    PlaceInGroup(new QLabel("Ширина экрана:", groupBox1), "Label2", 9, 8, 89, 15);
    label4_ = PlaceInGroup(new QLabel("0", groupBox1), "Label4", 102, 8, 34, 15);
    PlaceInGroup(new QLabel("Высота экрана:", groupBox1), "Label3", 138, 8, 84, 15);
    label5_ = PlaceInGroup(new QLabel("0", groupBox1), "Label5", 226, 8, 34, 15);

    auto* groupBox2 =
        Place(new QGroupBox("Положение текста", this), "GroupBox2", 280, 225, 290, 47);
    PlaceInGroup(new QLabel("Отступ справа", groupBox2), "Label9", 8, 4, 79, 15);
    edit1_ = PlaceInGroup(new QLineEdit("1000", groupBox2), "Edit1", 96, 0, 48, 23);
    PlaceInGroup(new QLabel("Отступ сверху", groupBox2), "Label10", 152, 4, 77, 15);
    edit2_ = PlaceInGroup(new QLineEdit("120", groupBox2), "Edit2", 238, 1, 40, 23);

    auto* button1 = Place(new QPushButton("Обои", this), "Button1", 8, 272, 75, 25);
    Place(new QLabel("Имя файла:", this), "Label1", 88, 277, 65, 15);
    label7_ = Place(new QLabel(Text(std::string(NoWallpaper)), this), "Label7", 161, 277, 410, 15);
    auto* button2 = Place(new QPushButton("Шрифт", this), "Button2", 8, 304, 75, 25);
    label8_ = Place(new QLabel("_______________", this), "Label8", 88, 308, 130, 15);
    auto* button4 = Place(new QPushButton("Цвет фона", this), "Button4", 224, 302, 75, 25);
    shape1_ = Place(new ColorSwatch(this), "Shape1", 303, 304, 65, 22);
    auto* label6 =
        Place(new QLabel("Макс. кол-во симв. в строке", this), "Label6", 379, 308, 161, 16);
    label6->setWordWrap(true);
    edMaxLen_ = Place(new QLineEdit("20", this), "EdMaxLen", 538, 304, 32, 23);
    Place(new QLabel("Имя файла измененной картинки", this), "Label11", 8, 338, 187, 15);
    edit3_ = Place(new QLineEdit("c:\\tmp\\rs.bmp", this), "Edit3", 201, 336, 369, 23);

    auto* button3 =
        Place(new QPushButton("Обновить рабочий стол", this), "Button3", 24, 370, 155, 25);
    auto* button6 = Place(new QPushButton("Записать", this), "Button6", 194, 370, 126, 25);
    Place(new Label12(TERNAK_SITE_NAME, QUrl(TERNAK_SITE_URL), this), "Label12", 352, 375, 98, 16);
    auto* button5 = Place(new QPushButton("Скрыть", this), "Button5", 480, 370, 75, 25);
    button5->setStyleSheet("background-color: #ff8000;");

    // textChanged fires for setText too, so ApplySettings also marks a change; the first showEvent
    // clears what was marked until then.
    for (QLineEdit* edit : {edit1_, edit2_, edit3_, edMaxLen_}) {
        connect(edit, &QLineEdit::textChanged, this, &MainWindow::MarkChanged);
    }
    connect(button1, &QPushButton::clicked, this, &MainWindow::ChooseWallpaper);
    connect(button2, &QPushButton::clicked, this, &MainWindow::ChooseFont);
    connect(button4, &QPushButton::clicked, this, &MainWindow::ChooseBoxColor);
    connect(button3, &QPushButton::clicked, this, &MainWindow::UpdateDesktop);
    connect(button6, &QPushButton::clicked, this, &MainWindow::Save);
    connect(button5, &QPushButton::clicked, this, &MainWindow::HideToTray);

    // The design's tab order.
    QWidget* order[] = {groupBox3, groupBox1, chkAuto_, groupBox2, button1, button2,
                        button4,   edMaxLen_, edit3_,   button3,   button6, button5};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    setTabOrder(grid_, chkAuto_);
    setTabOrder(edit1_, edit2_);
}

void MainWindow::BuildTray() {
    popupMenu2_ = new QMenu(this);
    popupMenu2_->setObjectName("PopupMenu2");
    QAction* open = popupMenu2_->addAction("Открыть", this, &MainWindow::ShowFromTray);
    open->setObjectName("MenuItem3");
    // Leaving by the menu takes the same path as closing the window: closeEvent saves first, and a
    // failed save keeps the program running.
    QAction* quit = popupMenu2_->addAction("Выход", this, &QWidget::close);
    quit->setObjectName("MenuItem4");

    trayIcon1_ = new QSystemTrayIcon(ProgramIcon(), this);
    trayIcon1_->setObjectName("TrayIcon1");
    trayIcon1_->setContextMenu(popupMenu2_);
    connect(trayIcon1_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick) {
                    ShowFromTray();
                }
            });
    // The icon object exists either way; without a tray it stays unshown and HideToTray minimizes
    // the window instead.
    if (environment_.trayAvailable) {
        trayIcon1_->show();
    }
}

DateContext MainWindow::Dates() const {
    return {environment_.today(), environment_.dateFormat};
}

void MainWindow::Report(const std::exception& error) {
    ShowErrorReport(this, FailureMessage(error));
}

void MainWindow::Start() {
    const QSize screen = QGuiApplication::primaryScreen() != nullptr
                             ? QGuiApplication::primaryScreen()->size()
                             : QSize();
    label4_->setText(QString::number(screen.width()));
    label5_->setText(QString::number(screen.height()));
    // A failed load skips the first update, so no picture is made at once from half-read settings.
    // UpdateDesktop catches its own failures, so they are not reported twice.
    try {
        LoadAtStartUp();
        label8_->setText(Text(font_.name) + ";" + QString::number(font_.size));
        UpdateDesktop();
    } catch (const std::exception& error) {
        Report(error);
    }
}

void MainWindow::LoadAtStartUp() {
    // Loading starts from the values the controls were built with, so a setting that Load leaves
    // untouched keeps its initial value, such as 1000 and 120 for the text position.
    Settings settings = CurrentSettings();
    try {
        const SettingsFileState state =
            files_.Load(settings, table_, environment_.defaultOutputPath);
        if (state.chooserColor) {
            colorDialog1_->SetCurrentColor(*state.chooserColor);
        }
    } catch (...) {
        // What was read before the failure stays in the controls.
        ApplySettings(settings);
        grid_->ShowTableChanges();
        // Start catches this and reports it, by which time the controls and the grid already show
        // what was read.
        throw;
    }
    ApplySettings(settings);
    grid_->ShowTableChanges();
}

void MainWindow::ApplySettings(const Settings& settings) {
    label7_->setText(Text(settings.wallpaperPath));
    font_ = settings.font;
    shape1_->SetBrushColor(settings.boxColor);
    edit1_->setText(Text(settings.textX));
    edit2_->setText(Text(settings.textY));
    edit3_->setText(Text(settings.outputPath));
    edMaxLen_->setText(Text(settings.maxLineLength));
    chkAuto_->setChecked(settings.autoAdvance);
}

Settings MainWindow::CurrentSettings() const {
    Settings settings;
    // The label is where the wallpaper path is kept, and its text goes into the settings as it
    // stands. Shortening or decorating it for display would change the path that is used and
    // saved.
    settings.wallpaperPath = Utf8(label7_->text());
    settings.font = font_;
    settings.boxColor = shape1_->BrushColor();
    settings.textX = Utf8(edit1_->text());
    settings.textY = Utf8(edit2_->text());
    settings.outputPath = Utf8(edit3_->text());
    settings.maxLineLength = Utf8(edMaxLen_->text());
    settings.autoAdvance = chkAuto_->isChecked();
    return settings;
}

// Called by Start, the button and the hourly timer, which also fires while the window is hidden or
// a modal dialog is open.
void MainWindow::UpdateDesktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const UpdateEnvironment environment{
        Dates(),
        screen != nullptr ? screen->logicalDotsPerInch() : 96.0,
        [this](const std::string& message) {
            QMessageBox::information(this, "ternak", Text(message));
        },
        environment_.installer.get(),
        {}, // a desktop that cannot be told is not reported, as the picture is written
    };
    const Settings settings = CurrentSettings();
    try {
        // The output folder is made first, inside the try, so failing to make it is reported like
        // a failure of the cycle and the cycle does not run.
        files_.MakeFolderFor(settings.outputPath);
        RunUpdateCycle(table_, settings, environment, lines_);
    } catch (const std::exception& error) {
        // The report is modal and holds up the lines after it, so the grid is refreshed first and
        // shows the table as the cycle left it.
        grid_->ShowTableChanges();
        Report(error);
        return;
    }
    grid_->ShowTableChanges();
}

// Returns whether the save succeeded, so that HideToTray and closeEvent can keep the window open
// after a failure. It leaves dataChanged_ alone; clearing that is up to the callers.
bool MainWindow::SaveAll() {
    try {
        const std::optional<std::string> backup = files_.Save(CurrentSettings(), table_, Dates());
        grid_->ShowTableChanges();
        if (backup) {
            QMessageBox::information(
                this, "ternak",
                "События из файла не были загружены при запуске. Прежний файл событий сохранён "
                "как " +
                    Text(*backup) + ".");
        }
        return true;
    } catch (const std::exception& error) {
        grid_->ShowTableChanges();
        Report(error);
        return false;
    }
}

void MainWindow::Save() {
    dataChanged_ = false;
    SaveAll();
}

void MainWindow::HideToTray() {
    // Answering No discards nothing: the edits stay in the controls and dataChanged_ stays set, so
    // the next hide asks again, and closing the window saves them. A failed save after Yes leaves
    // the window open with the mark still set.
    if (dataChanged_) {
        const auto answer =
            QMessageBox::question(this, "Данные изменены", "Хотите сохранить изменения?",
                                  QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            if (!SaveAll()) {
                return;
            }
            dataChanged_ = false;
        }
    }
    // Without a tray icon nothing could bring a hidden window back, so it is only minimized.
    if (environment_.trayAvailable) {
        hide();
    } else {
        showMinimized();
    }
}

void MainWindow::ShowFromTray() {
    // showNormal undoes both hiding and minimizing; the two calls after it bring the window to the
    // front and ask for the focus.
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later shows, such as those from ShowFromTray, must stop here: going on would drop the mark
    // of unsaved edits and hide the window again at once.
    if (shownOnce_) {
        return;
    }
    // What start-up put into the controls is no change of the user's.
    shownOnce_ = true;
    dataChanged_ = false;
    if (environment_.trayAvailable) {
        // Hidden at the first idle moment, once the window has been shown and painted.
        QTimer::singleShot(0, this, &QWidget::hide);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing saves without asking, whether or not anything was changed.
    if (!SaveAll()) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing a Qt::Tool window does not end the event loop by itself, so the program has to quit
    // explicitly.
    QApplication::quit();
}

void MainWindow::ChooseWallpaper() {
    const QString file =
        QFileDialog::getOpenFileName(this, QString(), QString(), "Bitmaps (*.bmp)");
    // A cancelled dialog gives an empty name, which keeps the old path. The label has no change
    // signal connected, so the mark is set by hand.
    if (!file.isEmpty()) {
        label7_->setText(file);
        dataChanged_ = true;
    }
}

void MainWindow::ChooseFont() {
    EditTextFont(this, font_);
    dataChanged_ = true;
}

void MainWindow::ChooseBoxColor() {
    // The dialog starts at the chooser's own current colour, not the swatch's; LoadAtStartUp sets
    // it when the loaded state has a chooserColor.
    colorDialog1_->Exec(this);
    shape1_->SetBrushColor(colorDialog1_->CurrentColor());
    dataChanged_ = true;
}

} // namespace ternak::ui
