/*
 * Builds the window from design coordinates scaled to its font, joins the controls' signals to
 * calls on program_, and carries out what program_ asks for through the ProgramScreen overrides.
 * program_ is constructed before the controls exist, so the constructor builds them next and shows
 * the settings last. Start then runs the program's start-up and arms the day alarm. Changes from
 * outside (another program's write, a task from another thread) pass through Idle, which holds
 * them back while the user or a save is busy. Values shown by the program are written with signals
 * blocked, so they do not come back as user edits.
 */
#include "qtui/main_window.h"

#include "platform/drawing/picture_tools.h"
#include "platform/system/wall_clock_alarm.h"
#include "program/calendar_file_filters.h"
#include "program/picture_file_filters.h"
#include "qtui/calendar_dialog.h"
#include "qtui/color_swatch.h"
#include "qtui/design_scale.h"
#include "qtui/error_report.h"
#include "qtui/event_grid.h"
#include "qtui/folder_watcher.h"
#include "qtui/font_dialog.h"
#include "qtui/object_names.h"
#include "qtui/program_icon.h"
#include "qtui/site_link.h"
#include "qtui/sync_dialog.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSystemTrayIcon>
#include <QTimer>

namespace ternak::qtui {
namespace {

// Text crosses between the program and Qt as UTF-8: fromStdString here, toStdString on the way
// back.
QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// Puts controls where the design has them, scaled to the window's font. Inside a group box the
// design counts from the box's client area, below its frame and caption.
class DesignPlacer {
public:
    // Keeps only a reference: the scale has to outlive the placer.
    explicit DesignPlacer(const DesignScale& scale) : scale_(scale) {}

    // Returns the widget it was given, so creating, placing and storing a control fit in one
    // expression. Without a name the widget keeps an empty object name.
    template <typename Widget>
    Widget* operator()(Widget* widget, int left, int top, int width, int height,
                       const char* name = nullptr) const {
        if (name != nullptr) {
            widget->setObjectName(name);
        }
        QRect geometry = scale_.Rect(left, top, width, height);
        if (const auto* box = qobject_cast<QGroupBox*>(widget->parentWidget())) {
            // contentsRect is in real pixels already, so it is added after scaling, not before.
            // With a scale of 1.5 and contents starting at (4, 20), a label the design has at (8,
            // 4) goes to (12, 6) and then to (16, 26).
            geometry.translate(box->contentsRect().topLeft());
        }
        widget->setGeometry(geometry);
        return widget;
    }

private:
    const DesignScale& scale_;
};

// The program's own writes into the controls are no edits of the user's.
template <typename Widget>
void ShowText(Widget* widget, const std::string& text) {
    const QString shown = Text(text);
    // Setting a line edit's text moves its cursor to the end and drops its undo history, so a text
    // already shown is left alone.
    if (widget->text() != shown) {
        // Without this, textChanged would reach the handler of PassOnEdits and tell the program of
        // its own value.
        const QSignalBlocker quiet(widget);
        widget->setText(shown);
    }
}

// A file dialog's file types as Qt takes them: "Caption (*.a *.b)" entries between ";;".
QString NameFilters(const std::vector<program::FileFilter>& filters) {
    QStringList captions;
    for (const program::FileFilter& filter : filters) {
        captions.append(Text(filter.caption));
    }
    return captions.join(";;");
}

} // namespace

// What the program needs of the window's event loop. While another program holds the files'
// lock, the window goes on drawing itself and taking input. Tasks from other threads (a sync's
// end) are queued to the window's thread and run once the window is idle; Qt drops those still
// queued when the window goes.
program::ProgramEnvironment MainWindow::WithWindowEventLoop(program::ProgramEnvironment environment,
                                                            MainWindow* window) {
    environment.waitHandlingEvents = [window](std::chrono::milliseconds time) {
        // Makes Idle answer false while the nested loop below runs. The old value is put back
        // rather than false, so a wait inside another wait leaves the flag true until the outer
        // one ends.
        const QScopedValueRollback waiting(window->waitingForLock_, true);
        QEventLoop loop;
        // The timer fires only inside loop.exec(), so even a wait of zero ends properly.
        QTimer::singleShot(time, &loop, &QEventLoop::quit);
        loop.exec();
    };
    environment.postToWindow = [window](std::function<void()> task) {
        // Idle is asked in the window's thread when the call is delivered, not in the thread that
        // posts the task.
        QMetaObject::invokeMethod(
            window, [window, task = std::move(task)] { window->RunWhenIdle(task); },
            Qt::QueuedConnection);
    };
    return environment;
}

// waitingForLock_ is declared before program_ and so is set before it. The control pointers are
// declared after it, so no control exists while program_ is being constructed.
MainWindow::MainWindow(program::ProgramEnvironment environment, QWidget* parent)
    : QWidget(parent), program_(WithWindowEventLoop(std::move(environment), this), *this) {
    setObjectName(object_names::Window);
    setWindowTitle("Напоминания на обоях");
    setWindowIcon(ProgramIcon());
    // A tool window: no taskbar button, the notification-area icon stands for the program.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The desktop's own font, at its own size: the design's pixels are scaled to it.
    const DesignScale scale(*this);
    const QSize designSize =
        scale.Rect(0, 0, DesignScale::WindowSize.width(), DesignScale::WindowSize.height()).size();
    // A screen too small even for the design's pixels shows part of it, with scroll bars.
    setFixedSize(designSize.boundedTo(DesignScale::Room(*this)));
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    // Tab walks the controls only.
    scroller->setFocusPolicy(Qt::NoFocus);
    // The window's size is fixed by now, so the scroll area needs no layout to follow it.
    scroller->setGeometry(rect());
    auto* page = new QWidget;
    page->setFixedSize(designSize);
    // The scroll area takes ownership of the page, which was created without a parent.
    scroller->setWidget(page);
    // Centred on the desktop, frame included, before it is first shown: start-up's messages are
    // centred on it.
    const QRect desktop = screen()->availableGeometry();
    // The desktop's size less the room for a window is the frame's size. With a desktop of
    // 1920x1040 and room for 1904x1001 the frame takes 16x39, so a 578x400 window counts as
    // 594x439 and its frame goes to (663, 300).
    const QSize withFrame = size() + desktop.size() - DesignScale::Room(*this);
    move(desktop.topLeft() + QPoint((desktop.width() - withFrame.width()) / 2,
                                    (desktop.height() - withFrame.height()) / 2));
    BuildControls(scale, page);
    BuildTray();
    hourlyTimer_ = new QTimer(this);
    hourlyTimer_->setObjectName(object_names::HourlyTimer);
    hourlyTimer_->setInterval(std::chrono::milliseconds(program::UpdateInterval));
    connect(hourlyTimer_, &QTimer::timeout, this, [this] {
        // The folder may have been made since the last call, as in Start.
        folderWatcher_->Watch();
        program_.HourPassed();
        AwaitNextDay();
    });
    hourlyTimer_->start();
    dayAlarm_ = new platform::WallClockAlarm(this);
    dayAlarm_->setObjectName(object_names::DayAlarm);
    connect(dayAlarm_, &platform::WallClockAlarm::Rang, this, &MainWindow::DayAlarmRang);
    folderWatcher_ = new FolderWatcher(Text(program_.FilesFolder()), this);
    connect(folderWatcher_, &FolderWatcher::Changed, this, &MainWindow::FolderChanged);
    // Comes after BuildControls, since it writes into the controls. Their signals are connected by
    // then, which is why ShowSettings has to block them.
    ShowSettings(program_.CurrentSettings());
}

// The grid reaches into the program, which is gone before QWidget's destructor closes the
// window and with it an open cell editor.
MainWindow::~MainWindow() {
    // A deleted child leaves its parent's list, so Qt does not delete the grid a second time.
    delete eventGrid_;
}

// The constructor only creates the alarm; it is first armed here, once the program has started.
void MainWindow::Start() {
    program_.Start();
    // Start-up may have made the folder.
    folderWatcher_->Watch();
    AwaitNextDay();
}

// The time until the next day is asked for after the program has dealt with this one, so each ring
// sets up the next.
void MainWindow::DayAlarmRang() {
    folderWatcher_->Watch();
    program_.DayMayHaveChanged();
    AwaitNextDay();
}

void MainWindow::AwaitNextDay() {
    dayAlarm_->Arm(program_.UntilNextDay());
}

bool MainWindow::Idle() const {
    // Not under a cell the user is editing, nor under an open dialog, nor amid a save that waits
    // for the lock: the events they work on stay in place until they are done.
    return !eventGrid_->Editing() && QApplication::activeModalWidget() == nullptr &&
           !waitingForLock_;
}

// A notice that comes at a bad time is handed back to the watcher, not dropped, so the change in
// the file is still picked up later.
void MainWindow::FolderChanged() {
    if (!Idle()) {
        folderWatcher_->TellAgainLater();
        return;
    }
    program_.EventFileMayHaveChanged();
}

// Tries again every IdleRetry until the window is idle: a task that comes 2.5 seconds before a
// cell edit ends is tried at 0, 1 and 2 seconds and runs at 3. Tasks keep no order among
// themselves, since a later one that finds the window idle runs ahead of one still waiting for its
// next try.
void MainWindow::RunWhenIdle(const std::function<void()>& task) {
    if (!Idle()) {
        // The task is copied, as the reference does not outlive this call. With the window as
        // context, a pending try ends with the window.
        QTimer::singleShot(IdleRetry, this, [this, task] { RunWhenIdle(task); });
        return;
    }
    task();
}

void MainWindow::BuildControls(const DesignScale& scale, QWidget* page) {
    const DesignPlacer Place(scale);
    auto* eventsBox = Place(new QGroupBox("События", page), 0, 0, 578, 192);
    eventGrid_ = new EventGrid(program_, eventsBox);
    // The grid fills the box's client area, so the box must have its geometry before this line;
    // Place has given it that.
    eventGrid_->setGeometry(eventsBox->contentsRect());

    autoAdvanceBox_ = Place(new QCheckBox("Автоматическое выполнение периодических задач после "
                                          "наступления даты события",
                                          page),
                            8, 200, 491, 19, object_names::AutoAdvanceBox);

    auto* referenceBox = Place(new QGroupBox("Справочная информация", page), 8, 224, 264, 48);
    Place(new QLabel("Ширина экрана:", referenceBox), 9, 8, 89, 15);
    screenWidthLabel_ =
        Place(new QLabel("0", referenceBox), 102, 8, 34, 15, object_names::ScreenWidthLabel);
    Place(new QLabel("Высота экрана:", referenceBox), 138, 8, 84, 15);
    screenHeightLabel_ =
        Place(new QLabel("0", referenceBox), 226, 8, 30, 15, object_names::ScreenHeightLabel);

    auto* positionBox = Place(new QGroupBox("Положение текста", page), 280, 225, 290, 47);
    Place(new QLabel("Отступ справа", positionBox), 8, 4, 79, 15);
    textLeftEdit_ = Place(new QLineEdit(positionBox), 96, 0, 48, 23, object_names::TextLeftEdit);
    Place(new QLabel("Отступ сверху", positionBox), 152, 4, 77, 15);
    textTopEdit_ = Place(new QLineEdit(positionBox), 238, 1, 40, 23, object_names::TextTopEdit);

    auto* wallpaperButton =
        Place(new QPushButton("Обои", page), 8, 272, 75, 25, object_names::WallpaperButton);
    Place(new QLabel("Имя файла:", page), 88, 277, 65, 15);
    wallpaperPathLabel_ =
        Place(new QLabel(page), 161, 277, 410, 15, object_names::WallpaperPathLabel);
    auto* fontButton =
        Place(new QPushButton("Шрифт", page), 8, 304, 75, 25, object_names::FontButton);
    // The underscores stand until ShowStartUpFont replaces them.
    startUpFontLabel_ = Place(new QLabel("_______________", page), 88, 308, 130, 15,
                              object_names::StartUpFontLabel);
    auto* boxColorButton =
        Place(new QPushButton("Цвет фона", page), 224, 302, 75, 25, object_names::BoxColorButton);
    boxColorSwatch_ = Place(new ColorSwatch(page), 303, 304, 65, 22, object_names::BoxColorSwatch);
    auto* lineLengthLabel =
        Place(new QLabel("Макс. кол-во симв. в строке", page), 379, 308, 161, 16);
    lineLengthLabel->setWordWrap(true);
    maxLineLengthEdit_ =
        Place(new QLineEdit(page), 538, 304, 32, 23, object_names::MaxLineLengthEdit);
    Place(new QLabel("Имя файла измененной картинки", page), 8, 338, 187, 15);
    outputPathEdit_ = Place(new QLineEdit(page), 201, 336, 369, 23, object_names::OutputPathEdit);

    auto* updateButton = Place(new QPushButton("Обновить рабочий стол", page), 24, 370, 155, 25,
                               object_names::UpdateButton);
    auto* saveButton =
        Place(new QPushButton("Записать", page), 194, 370, 126, 25, object_names::SaveButton);
    auto* siteLink =
        Place(new SiteLink(TERNAK_SITE_NAME, QUrl(TERNAK_SITE_URL), page, scale.Factor()), 352, 375,
              98, 16, object_names::SiteLink);
    // Where Arial is missing, the face standing in for it may be taller.
    siteLink->resize(siteLink->width(),
                     std::max(siteLink->height(), siteLink->sizeHint().height()));
    auto* hideButton =
        Place(new QPushButton("Скрыть", page), 480, 370, 75, 25, object_names::HideButton);
    hideButton->setStyleSheet("background-color: #ff8000;");

    // The handlers report each change of the text, so the program hears of half-typed values too.
    PassOnEdits(textLeftEdit_, program::SettingText::TextLeft);
    PassOnEdits(textTopEdit_, program::SettingText::TextTop);
    PassOnEdits(outputPathEdit_, program::SettingText::OutputPath);
    PassOnEdits(maxLineLengthEdit_, program::SettingText::MaxLineLength);
    connect(autoAdvanceBox_, &QCheckBox::toggled, this,
            [this](bool on) { program_.AutoAdvanceChanged(on); });
    connect(wallpaperButton, &QPushButton::clicked, this, [this] { program_.ChooseWallpaper(); });
    connect(fontButton, &QPushButton::clicked, this, [this] { program_.ChooseFont(); });
    connect(boxColorButton, &QPushButton::clicked, this, [this] { program_.ChooseBoxColor(); });
    connect(updateButton, &QPushButton::clicked, this, [this] { program_.UpdateDesktop(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { program_.Save(); });
    connect(hideButton, &QPushButton::clicked, this, [this] { program_.Hide(); });

    // The design's tab order.
    QWidget* order[] = {eventsBox,       referenceBox, autoAdvanceBox_, positionBox,
                        wallpaperButton, fontButton,   boxColorButton,  maxLineLengthEdit_,
                        outputPathEdit_, updateButton, saveButton,      hideButton};
    // setTabOrder links one pair at a time, so the chain is built from front to back: 12 entries
    // make 11 calls.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // The grid and the position edits lie inside group boxes and are not in the list above, so
    // they are ordered by calls of their own.
    setTabOrder(eventGrid_, autoAdvanceBox_);
    setTabOrder(textLeftEdit_, textTopEdit_);
}

// textChanged is also emitted when code sets the text, so writes by the program have to go through
// ShowText.
void MainWindow::PassOnEdits(QLineEdit* edit, program::SettingText setting) {
    connect(edit, &QLineEdit::textChanged, this, [this, setting](const QString& text) {
        program_.SettingTextChanged(setting, text.toStdString());
    });
}

void MainWindow::BuildTray() {
    // The window owns the menu, because the tray icon does not take ownership of its context menu.
    trayMenu_ = new QMenu(this);
    trayMenu_->setObjectName(object_names::TrayMenu);
    QAction* open = trayMenu_->addAction("Открыть", this, [this] { program_.ShowFromTray(); });
    open->setObjectName(object_names::OpenItem);
    // Takes the same way as the window's close button: closeEvent runs, for a hidden window too,
    // and the program can still refuse.
    QAction* quit = trayMenu_->addAction("Выход", this, &QWidget::close);
    quit->setObjectName(object_names::ExitItem);

    trayIcon_ = new QSystemTrayIcon(ProgramIcon(), this);
    trayIcon_->setObjectName(object_names::TrayIcon);
    trayIcon_->setContextMenu(trayMenu_);
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick) {
                    program_.ShowFromTray();
                }
            });
    // The icon and its menu are built in any case, but shown only when the program reports a tray.
    if (program_.TrayAvailable()) {
        trayIcon_->show();
    }
}

// Runs at every showing of the window, not just the first, so WindowShown may be called many
// times.
void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    program_.WindowShown();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing takes no focus from a cell editor: what it holds would be lost.
    eventGrid_->FinishOpenEdit();
    // A refusal leaves the window open and the program running.
    if (!program_.Close()) {
        event->ignore();
        return;
    }
    event->accept();
    // Qt does not count a tool window among those whose closing ends the application, so the event
    // loop is ended here.
    QApplication::quit();
}

// The open cell is written first, so that its text is part of what SessionEnding saves. Unlike
// closeEvent, nothing here can call the ending off.
void MainWindow::SaveForSessionEnd() {
    eventGrid_->WriteOpenEdit();
    program_.SessionEnding();
}

// Closing the box without choosing counts as No.
bool MainWindow::AskYesNo(const std::string& caption, const std::string& text) {
    return QMessageBox::question(this, Text(caption), Text(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MainWindow::ShowMessage(const std::string& text) {
    QMessageBox::information(this, "ternak", Text(text));
}

program::ErrorReportChoice MainWindow::ReportError(const std::string& text) {
    return ShowErrorReport(this, text);
}

void MainWindow::EndProgramAtOnce() {
    // The qualified name picks the free function; without it the method would call itself without
    // end.
    qtui::EndProgramAtOnce();
}

// A cancelled dialog gives an empty string, and the import and export pickers do the same.
std::string MainWindow::PickWallpaperFile() {
    return QFileDialog::getOpenFileName(
               this, QString(), QString(),
               NameFilters(program::WallpaperFileFilters(platform::PictureFileExtensions())))
        .toStdString();
}

std::string MainWindow::PickImportFile() {
    return QFileDialog::getOpenFileName(this, "Импорт событий", QString(),
                                        NameFilters(program::ImportFileFilters()))
        .toStdString();
}

std::string MainWindow::PickExportFile() {
    // A dialog object is used here because the static getSaveFileName takes no default suffix. A
    // name typed without an extension gets ExportExtension.
    QFileDialog dialog(this, "Экспорт событий", Text(std::string(program::ExportFileName)),
                       NameFilters(program::ExportFileFilters()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(Text(std::string(program::ExportExtension)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

std::optional<TextFont> MainWindow::PickFont(const TextFont& current) {
    // The dialog edits a copy. Confirming without a change returns a font equal to the current
    // one, while nullopt means cancelled.
    TextFont font = current;
    if (!EditTextFont(this, font)) {
        return std::nullopt;
    }
    return font;
}

std::optional<Color> MainWindow::PickColor(Color current) {
    // The dialog object is a member and so lasts from one choice to the next.
    return boxColorDialog_.Exec(this, current);
}

Date MainWindow::PickDate(Date initial) {
    return qtui::PickDate(this, initial);
}

std::optional<program::SyncDialogValues>
MainWindow::AskSyncSettings(const program::SyncDialogValues& current) {
    return SyncDialog::Ask(this, current);
}

void MainWindow::ShowSettings(const Settings& settings) {
    ShowText(wallpaperPathLabel_, settings.wallpaperPath);
    boxColorSwatch_->SetBrushColor(settings.boxColor);
    ShowText(textLeftEdit_, settings.textX);
    ShowText(textTopEdit_, settings.textY);
    ShowText(outputPathEdit_, settings.outputPath);
    ShowText(maxLineLengthEdit_, settings.maxLineLength);
    // setChecked emits toggled when the state changes, which would call AutoAdvanceChanged with
    // the program's own value.
    const QSignalBlocker quiet(autoAdvanceBox_);
    autoAdvanceBox_->setChecked(settings.autoAdvance);
}

void MainWindow::ShowScreenSize(int width, int height) {
    screenWidthLabel_->setNum(width);
    screenHeightLabel_->setNum(height);
}

void MainWindow::ShowStartUpFont(const std::string& text) {
    startUpFontLabel_->setText(Text(text));
}

void MainWindow::RefreshGrid() {
    eventGrid_->ShowTableChanges();
}

void MainWindow::SelectCell(int row, int column) {
    eventGrid_->SelectCell(row, column);
}

// showNormal brings back a hidden or minimised window, raise puts it above the others and
// activateWindow asks for the keyboard focus.
void MainWindow::ShowWindow() {
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::HideWindow() {
    hide();
}

void MainWindow::MinimiseWindow() {
    showMinimized();
}

void MainWindow::HideWindowWhenIdle() {
    // A timer of zero hides the window once control is back in the event loop, so a call made
    // while the window is still being shown takes effect after that. Idle is not asked here.
    QTimer::singleShot(0, this, &QWidget::hide);
}

} // namespace ternak::qtui
