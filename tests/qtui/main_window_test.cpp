// The Qt window over the program: its controls show what the program holds, its buttons, menus and
// timer reach the program, its boxes and dialogs carry the program's questions, and the window
// hides, shows, minimises and closes as the program asks. What the program decides is tested
// without Qt in tests/program/.
#include "common/file_lock.h"
#include "common/files.h"
#include "common/spare_memory_limit.h"
#include "common/temp_folder.h"
#include "platform/system/wall_clock_alarm.h"
#include "qtui/color_swatch.h"
#include "qtui/main_window.h"
#include "qtui/qt_translations.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace ternak;
using namespace ternak::qtui;
using namespace std::chrono_literals;

namespace {

// The std::chrono wrappers check nothing themselves, so pass a date that exists: Day(2025, 3, 15)
// is 15 March 2025.
Date Day(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

// Answers the next modal box that has a button of that role, once it is up, with that button
// (Escape closes any box without an answer); keeps its title and text. Stops looking when it goes
// out of scope.
class ModalAnswer : public QObject {
public:
    // Create it before the call that opens the box. A modal box runs its own event loop inside
    // that call, so the test's next line is not reached until the box is closed; the timer, which
    // fires in that inner loop, is what can press the button meanwhile.
    explicit ModalAnswer(QMessageBox::StandardButton button) : button_(button) {
        // The box is not up yet when the object is made, so the timer looks again every 5 ms until
        // it finds one.
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &ModalAnswer::Answer);
        timer_.start();
    }
    // Title and text joined by "|", as in "Данные изменены|Хотите сохранить изменения?"; empty
    // until a box was answered.
    const QString& Text() const { return text_; }
    // The box's buttons, as they read.
    const QStringList& ButtonTexts() const { return buttonTexts_; }
    // Stays false when no fitting box came up, which is how tests prove that nothing was asked.
    bool Seen() const { return seen_; }
    // Where the box stood on the screen.
    const QRect& Geometry() const { return geometry_; }

private:
    // Runs on each tick until a box fits, and answers that one alone: a second box needs a second
    // ModalAnswer.
    void Answer() {
        // The cast gives null both when no modal widget is up and when it is another dialog, such
        // as a file dialog, which is then left for the test to handle.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Looking for the button lets two answers wait side by side, one for Yes and one for Ok,
        // each passing over the other's box. Escape skips this test and takes whichever message
        // box comes first.
        if (box == nullptr || (button_ != QMessageBox::Escape && box->button(button_) == nullptr)) {
            return;
        }
        // Stopped before the click, because the click sets off more of the program, which may open
        // another box; this object must not take that one too.
        timer_.stop();
        seen_ = true;
        // What the tests ask for is copied while the box is still open, since the answer below
        // ends it and the box may be gone afterwards.
        text_ = box->windowTitle() + "|" + box->text();
        geometry_ = box->geometry();
        for (const QAbstractButton* button : box->buttons()) {
            buttonTexts_ << button->text();
        }
        // Escape stands for closing the box without pressing a button, so there is no button to
        // look up here.
        if (button_ == QMessageBox::Escape) {
            box->reject();
        } else {
            box->button(button_)->click();
        }
    }

    QMessageBox::StandardButton button_;
    // A member, so the polling ends with the object and cannot answer a box opened later in the
    // test.
    QTimer timer_;
    QString text_;
    QRect geometry_;
    QStringList buttonTexts_;
    bool seen_ = false;
};

// "what: text needs W×H, has W×H" when the text does not fit into the room.
void CheckFits(QStringList& cut, const QString& what, const QSize& text, const QRect& room) {
    // One dimension too large is enough, and an exact fit passes: a text of 80×16 in a room of
    // 78×20 is reported, in a room of 80×16 it is not.
    if (text.width() > room.width() || text.height() > room.height()) {
        cut << QString("%1 needs %2×%3, has %4×%5")
                   .arg(what)
                   .arg(text.width())
                   .arg(text.height())
                   .arg(room.width())
                   .arg(room.height());
    }
}

// With TextShowMnemonic the "&" that marks a shortcut letter takes no width: "&Да" is measured as
// "Да", the way a button draws it.
QSize TextSize(const QWidget& widget, const QString& text) {
    return QFontMetrics(widget.font()).size(Qt::TextShowMnemonic, text);
}

// The captions of the window that do not show whole: labels, buttons, check boxes, group box
// titles, the grid's headers and the texts of its cells (names excepted, which may be long), and
// the controls that stick out of the window or of their group box.
QStringList CutCaptions(QWidget& window) {
    // Collects every finding instead of stopping at the first, so one failing run names all the
    // captions to look at.
    QStringList cut;
    // findChildren goes down through the whole tree, so the controls inside group boxes and the
    // parts of the grid come by here too.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Asks whether the widget would show if the window did, so the answer does not depend on
        // the window being on the screen at this moment.
        if (!widget->isVisibleTo(&window)) {
            continue;
        }
        QWidget* parent = widget->parentWidget();
        // geometry() is in the parent's coordinates, so it can be compared with the parent's own
        // rectangle. Widgets deeper down, such as the grid's viewport, are left out, because their
        // parent is neither the window nor a group box.
        if (auto* box = qobject_cast<QGroupBox*>(parent);
            (box != nullptr || parent == &window) &&
            !(box != nullptr ? box->contentsRect() : window.rect()).contains(widget->geometry())) {
            cut << QString("%1 \"%2\" sticks out of its parent")
                       .arg(widget->metaObject()->className(), widget->objectName());
        }
        // From here on the kind of widget decides how much room its text has; a widget of no kind
        // named below has had its position checked and nothing more.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const QRect room = label->contentsRect();
            // A wrapping label is measured at its real width with 10000 pixels of height to spare,
            // so the result tells how tall the wrapped text becomes. A single word wider than the
            // label still shows up as too wide. Other labels are measured as they are written,
            // unwrapped.
            const QSize text = label->wordWrap()
                                   ? QFontMetrics(label->font())
                                         .boundingRect(QRect(0, 0, room.width(), 10000),
                                                       Qt::TextWordWrap, label->text())
                                         .size()
                                   : TextSize(*label, label->text());
            CheckFits(cut, "label " + label->text(), text, room);
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // A style computes its rectangles from an option, not from the widget alone; initFrom
            // fills in the widget's rectangle, state and font. The contents rectangle is what
            // remains for the caption inside the button's border.
            QStyleOptionButton option;
            option.initFrom(button);
            CheckFits(
                cut, "button " + button->text(), TextSize(*button, button->text()),
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button));
        } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            // The contents rectangle of a check box leaves out the square itself, so the caption
            // is held against the space beside it.
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            CheckFits(cut, "check box " + box->text(), TextSize(*box, box->text()),
                      box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box));
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            // The style places the title in relation to the frame, so both parts are named before
            // the title's rectangle is asked for.
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                               QStyle::SC_GroupBoxLabel, group);
            // The style sizes the title to its text; only the box's right edge can cut it.
            CheckFits(cut, "group box " + group->title(), TextSize(*group, group->title()),
                      QRect(title.topLeft(), QPoint(group->rect().right(), title.bottom())));
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // What is typed may be longer than the box and scroll, so the width needed is given as
            // 0, which cannot fail; the height must hold one line of the font.
            CheckFits(cut, "edit box " + edit->objectName(),
                      QSize(0, edit->minimumSizeHint().height()), edit->rect());
        } else if (auto* grid = qobject_cast<QTableView*>(widget)) {
            // The header and the cells below it are checked column by column, with the texts the
            // model gives.
            QHeaderView& header = *grid->horizontalHeader();
            for (int column = 0; column < header.count(); ++column) {
                const QString text = grid->model()->headerData(column, Qt::Horizontal).toString();
                QStyleOptionHeader option;
                option.initFrom(&header);
                // The section's place and size are handed to the style, which takes off its own
                // margins before the label's room is compared with the text.
                option.rect = QRect(header.sectionViewportPosition(column), 0,
                                    header.sectionSize(column), header.height());
                option.text = text;
                CheckFits(cut, "header " + text, TextSize(header, text),
                          header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header));
                QStyleOptionViewItem cellOption;
                cellOption.initFrom(grid);
                cellOption.font = grid->font();
                // The test for the name column stands in the loop's condition, so for that column
                // the loop ends before its first row, while its header has been checked above.
                for (int row = 0; column != ColName && row < grid->model()->rowCount(); ++row) {
                    const QModelIndex cell = grid->model()->index(row, column);
                    // The delegate's size hint counts the cell's margins as well as its text, so
                    // it is compared with the cell's whole rectangle.
                    CheckFits(cut, "cell " + cell.data().toString(),
                              grid->itemDelegate()->sizeHint(cellOption, cell),
                              grid->visualRect(cell));
                }
            }
        }
    }
    return cut;
}

} // namespace

// Each test starts from a folder of its own and a clock the test sets, builds a window over them
// and works it through its object names. Boxes and dialogs block the call that opens them, so
// whatever answers them is set up before that call. The files in the folder and the program object
// behind the window show what came of it.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Replaced by init() before each test, so no test finds the files of another.
    std::unique_ptr<testing::TempFolder> folder_;
    std::string appDir_; // the program's files: in folder_, unless the parent test gives another
    // The program's clock, its local time the same as UTC.
    Date today_;
    // Kept apart from today_: a test that moves the program to another day has to set both, or the
    // program is told a date and a time that disagree.
    std::chrono::system_clock::time_point now_;

    // The folder's sync: null, the window does not sync. It runs on a thread of the program's.
    std::function<sync::SyncReport(const DateContext&)> syncEvents_;
    // Gets the address, the user and the password confirmed in the sync dialog. Like syncEvents_,
    // it has to be set before the window is made.
    std::function<void(const std::string&, const std::string&, const std::string&)> storePassword_;

    // With `tray` the window hides at its first idle moment; tests that need it on the screen, for
    // focus or for an open cell editor, pass false.
    std::unique_ptr<MainWindow> NewWindow(bool tray = true) {
        program::ProgramEnvironment environment;
        // The function is copied here, so giving syncEvents_ another value later does not reach a
        // window that already exists.
        environment.syncEvents = syncEvents_;
        environment.storePassword = storePassword_;
        environment.appDir = appDir_;
        environment.defaultOutputPath = folder_->Path("rs.bmp");
        environment.dateFormat = DateFormat::Reference();
        // The clock functions hold `this` and read the members at each call, so a test moves the
        // running program's time by assigning to today_ and now_.
        environment.today = [this] { return today_; };
        environment.now = [this] { return now_; };
        // Keeps the count of seconds and changes its kind alone, with no time zone looked up:
        // midnight falls at the same instant whatever zone the machine is set to.
        environment.localTimeAt = [](std::chrono::sys_seconds instant) {
            return std::chrono::local_seconds(instant.time_since_epoch());
        };
        environment.trayAvailable = tray;
        // Fixed numbers instead of the real screen's, so that the labels showing them can be
        // compared with "800" and "600".
        environment.screenWidth = 800;
        environment.screenHeight = 600;
        return std::make_unique<MainWindow>(std::move(environment));
    }

    // A settings file without a wallpaper, its folder synced with a server nobody answers at, as
    // `user` when one is given.
    void WriteSyncedSettings(const std::string& user = "") const {
        // Takes the place of the file init() wrote, and so has to be called before the window
        // starts. The address is on this machine, and the tests that use it put a function of
        // their own in place of the sync.
        std::string text = "[Настройки]\r\nИмя файла=__________\r\n"
                           "[Синхронизация]\r\nАдрес=http://127.0.0.1:9/ann/\r\n";
        if (!user.empty()) {
            // Appended last because a key belongs to the section opened above it, here the sync's.
            text += "Пользователь=" + user + "\r\n";
        }
        folder_->Write("ternak.ini", text);
    }

    // A started and shown window, the way the program starts it.
    std::unique_ptr<MainWindow> StartedWindow(bool tray = true) {
        // Start() may already open a box, before show() is reached, so a ModalAnswer has to exist
        // before this is called. Without one the box waits for a user and the test hangs.
        auto window = NewWindow(tray);
        window->Start();
        window->show();
        // One round of the event loop delivers what was posted while the window was shown, so the
        // test meets a window that is laid out.
        QCoreApplication::processEvents();
        return window;
    }

    // Returns when all that the click set off is over, including any box or dialog it opened, so
    // their answers are prepared first.
    static void Click(MainWindow& window, const char* button) {
        auto* found = window.findChild<QPushButton*>(button);
        // In a helper QVERIFY2 returns from the helper alone: the test is marked as failed, yet
        // its caller goes on.
        QVERIFY2(found != nullptr, button);
        found->click();
    }

    // Looks for an edit box first and then for a label. A name that is neither gives "no Label4",
    // say, so the comparison fails with a readable message instead of a crash on a null pointer.
    static QString TextOf(MainWindow& window, const char* name) {
        if (auto* edit = window.findChild<QLineEdit*>(name)) {
            return edit->text();
        }
        auto* label = window.findChild<QLabel*>(name);
        return label != nullptr ? label->text() : QString("no %1").arg(name);
    }

private slots:
    // Qt Test calls this once, before the first test; init() below is called before each test and
    // again before each row of a test's data.
    void initTestCase() {
        // As the program does, under a user's locale that is not Russian.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(InstallQtRussianTranslation(*QCoreApplication::instance()));
    }

    void init() {
        // Made first, because the program's folder and the settings file written below lie in it.
        folder_ = std::make_unique<testing::TempFolder>();
        appDir_ = folder_->Path("");
        today_ = Day(2025, 3, 15);
        // Ten in the morning leaves 14 hours to midnight, so the day alarm does not ring in tests
        // that leave the clock alone.
        now_ = std::chrono::sys_days(today_) + 10h;
        // No wallpaper chosen: every update only asks for one. The box is answered for the tests.
        folder_->Write("ternak.ini", "[Настройки]\r\nИмя файла=__________\r\n");
        // The functions of the test before may hold references to its local variables, which are
        // gone by now.
        syncEvents_ = nullptr;
        storePassword_ = nullptr;
    }

    void theControlsShowTheSettingsOfAFirstStart() {
        // Takes away the file init() wrote: without a settings file the program starts with its
        // defaults, which are compared below.
        std::filesystem::remove(folder_->Path("ternak.ini"));
        ModalAnswer request(QMessageBox::Ok); // the update asks for a wallpaper
        auto window = StartedWindow();
        QVERIFY(request.Seen());
        QCOMPARE(request.Text(), QString("ternak|Выберите файл с обоями рабочего стола"));
        QCOMPARE(TextOf(*window, "Label4"), QString("800"));
        QCOMPARE(TextOf(*window, "Label5"), QString("600"));
        QCOMPARE(TextOf(*window, "Label7"), QString("__________"));
        QCOMPARE(TextOf(*window, "Label8"), QString("Arial;14"));
        QCOMPARE(TextOf(*window, "Edit1"), QString("1000"));
        QCOMPARE(TextOf(*window, "Edit2"), QString("120"));
        QCOMPARE(TextOf(*window, "Edit3"), QString::fromStdString(folder_->Path("rs.bmp")));
        QCOMPARE(TextOf(*window, "EdMaxLen"), QString("20"));
        QVERIFY(!window->findChild<QCheckBox*>("chkAuto")->isChecked());
        // The number holds red in its lowest byte, as theColourChooserSetsTheSwatch shows:
        // 0x80FFFF is red FF, green FF and blue 80.
        QCOMPARE(window->findChild<ColorSwatch*>("Shape1")->BrushColor(), 0x80FFFF);
        // There is no event file either, and the grid still offers one row to type into.
        QCOMPARE(window->findChild<QTableView*>("StringGrid1")->model()->rowCount(), 1);
        // Values filled in by the start itself do not count as the user's changes; otherwise the
        // first hide would ask whether to save them.
        QVERIFY(!window->Program().DataChanged());
    }

    // Start-up asks before the window is first shown: the box is centred all the same.
    void theFirstStartsRequestAndTheWindowAreCentred() {
        std::filesystem::remove(folder_->Path("ternak.ini"));
        // Without a notification area the window is not hidden when idle, so its place can still
        // be read after the box is gone.
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow(false);
        QVERIFY(request.Seen());
        // The available geometry leaves out panels and docks.
        const QPoint centre = window->screen()->availableGeometry().center();
        // Qt places a box by a guess of the frame, up to 40 pixels off.
        const auto near = [&](const QRect& shown) {
            // manhattanLength adds the two distances: 30 pixels to the right and 20 down make 50
            // and still pass.
            return (shown.center() - centre).manhattanLength() <= 50;
        };
        QVERIFY2(
            near(request.Geometry()),
            qPrintable(
                QString("box at %1,%2").arg(request.Geometry().x()).arg(request.Geometry().y())));
        QVERIFY(near(window->geometry()));
    }

    void qtsOwnTextsAreRussian() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow(false);
        // An unsaved change, so that Button5 has a reason to ask.
        window->findChild<QLineEdit*>("Edit1")->setText("55");
        ModalAnswer question(QMessageBox::No);
        Click(*window, "Button5");
        QVERIFY(question.Seen());
        QStringList buttons = question.ButtonTexts();
        // The order of the buttons in a box depends on the desktop's style, so they are sorted
        // before the comparison. The "&" before the letter marks the shortcut and is part of the
        // text.
        buttons.sort();
        QCOMPARE(buttons, QStringList({"&Да", "&Нет"}));

        QString title;
        // Queued before the click: the dialog's own event loop runs it once the dialog is up,
        // while the click is still waiting. If no file dialog opens, the title stays empty and the
        // comparison fails.
        QTimer::singleShot(0, [&] {
            if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                title = files->windowTitle();
                files->reject();
            }
        });
        Click(*window, "Button1");
        QCOMPARE(title, QString("Открыть"));
    }

    // Every picture the system reads may be chosen, and is listed first; the design's BMP-only
    // entry stays.
    void theWallpaperDialogListsEveryReadablePicture() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        QStringList filters;
        QString selected;
        // The filters are read from inside the dialog's event loop and kept in locals, since the
        // dialog has been closed by the time Click returns.
        QTimer::singleShot(0, [&] {
            if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                filters = files->nameFilters();
                selected = files->selectedNameFilter();
                files->reject();
            }
        });
        Click(*window, "Button1");
        QCOMPARE(filters.size(), 2);
        QCOMPARE(selected, filters[0]);
        // Three common endings stand for the list: Qt reads further formats through plugins, so
        // the whole list may differ between machines.
        QVERIFY2(filters[0].startsWith("Все рисунки (*.bmp ") && filters[0].contains(" *.png") &&
                     filters[0].contains(" *.jpg"),
                 qPrintable(filters[0]));
        QCOMPARE(filters[1], QString("Bitmaps (*.bmp)"));
    }

    // The grid's menu opens Qt's file dialogs for calendars; the report of each ends in a message.
    void theGridMenuImportsAndExportsThroughFileDialogs() {
        // The first line is the header, so the table starts with one event, the test's own, and
        // the import has something to add to.
        folder_->Write("ternak.dat", "h\r\n20;3;2025;0;Своё;20.03.2025;Да\r\n");
        // Write returns the path of the file it made, which is later typed into the dialog. The
        // event is an all-day one on 1 April 2025.
        const std::string calendar = folder_->Write(
            "calendar.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//RU\r\n"
                            "BEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:20250401\r\n"
                            "SUMMARY:Отпуск\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        struct SeenDialog {
            QString title;
            QStringList filters;
            QString selectedFilter;
            QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
            QString defaultSuffix;
        };
        // Answers the next file dialog with `file`, as typed into its name box.
        const auto answer = [](SeenDialog& seen, const QString& file) {
            // `file` is captured by value, as the timer fires after this function has returned.
            // `seen` is captured by reference and so must outlive the dialog, which the callers'
            // locals do.
            QTimer::singleShot(0, [&seen, file] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr) {
                    return;
                }
                // Read before the dialog is accepted; if no file dialog came up, the struct stays
                // empty and the caller's comparisons fail.
                seen = {dialog->windowTitle(), dialog->nameFilters(), dialog->selectedNameFilter(),
                        dialog->acceptMode(), dialog->defaultSuffix()};
                // QFileDialog declares accept() protected; called through QDialog, where it is
                // public, the same virtual function runs and checks the chosen name as usual.
                dialog->selectFile(file);
                // As its "Open" or "Save" button does.
                static_cast<QDialog*>(dialog)->accept();
            });
        };

        SeenDialog opened;
        answer(opened, QString::fromStdString(calendar));
        // Waits together with the file dialog's timer: it passes over the file dialog, which is no
        // message box, and answers the report that follows.
        ModalAnswer importReport(QMessageBox::Ok);
        window->findChild<QAction*>("ImportItem")->trigger();
        QCOMPARE(opened.title, QString("Импорт событий"));
        QCOMPARE(opened.filters,
                 QStringList({"Календари и адресные книги (*.ics *.ical *.ifb *.vcs *.vcf *.vcard)",
                              "Все файлы (*)"}));
        QCOMPARE(opened.selectedFilter, opened.filters[0]);
        QCOMPARE(opened.mode, QFileDialog::AcceptOpen);
        QVERIFY(importReport.Seen());
        QCOMPARE(importReport.Text(),
                 QString("ternak|Импортировано: 1, пропущено: 0, уже были в таблице: 0."));
        // The event from ternak.dat and the imported one make two rows.
        QCOMPARE(window->findChild<QTableView*>("StringGrid1")->model()->rowCount(), 2);
        // No button was pressed since the import: the imported event is expected in the file at
        // once.
        QVERIFY(folder_->Read("ternak.dat").find(";Отпуск;") != std::string::npos);

        // A name without an extension gets ".ics".
        SeenDialog saved;
        // Given without its ending; the dialog's default suffix makes it "События.ics", the name
        // looked for below.
        answer(saved, QString::fromStdString(folder_->Path("События")));
        ModalAnswer exportReport(QMessageBox::Ok);
        window->findChild<QAction*>("ExportItem")->trigger();
        QCOMPARE(saved.title, QString("Экспорт событий"));
        QCOMPARE(saved.filters, QStringList({"Календари iCalendar (*.ics)", "Все файлы (*)"}));
        QCOMPARE(saved.mode, QFileDialog::AcceptSave);
        QCOMPARE(saved.defaultSuffix, QString("ics"));
        const std::string exported = folder_->Path("События.ics");
        QVERIFY(exportReport.Seen());
        // Two events are written, the one the table began with and the one imported above.
        QCOMPARE(exportReport.Text(),
                 QString::fromStdString("ternak|В файл «" + exported + "» записано событий: 2."));
        QVERIFY(folder_->Read("События.ics").find("SUMMARY:Отпуск") != std::string::npos);
    }

    void theControlsPassTheUsersEditsOn() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        program::ReminderProgram& program = window->Program();
        QVERIFY(!program.DataChanged());
        // Ticking the box reaches the settings without counting as a change to be saved, so no
        // question would follow from it.
        window->findChild<QCheckBox*>("chkAuto")->setChecked(true);
        QVERIFY(program.CurrentSettings().autoAdvance);
        QVERIFY(!program.DataChanged());
        for (const char* edit : {"Edit1", "Edit2", "Edit3", "EdMaxLen"}) {
            // Saves first, which clears the mark left by the edit before; this way each of the
            // four boxes has to set it by itself.
            Click(*window, "Button6");
            QVERIFY(!program.DataChanged());
            window->findChild<QLineEdit*>(edit)->setText("7");
            QVERIFY2(program.DataChanged(), edit);
        }
        const Settings& settings = program.CurrentSettings();
        // The settings keep these values as text, so "+" joins them: four boxes set to "7" give
        // "7777". A box that wrote into another's field would leave its own old text in the row.
        QCOMPARE(settings.textX + settings.textY + settings.outputPath + settings.maxLineLength,
                 std::string("7777"));
        Click(*window, "Button6");
        QVERIFY(!program.DataChanged());
        // The grid's cell editor writes through the program too.
        QAbstractItemModel* grid = window->findChild<QTableView*>("StringGrid1")->model();
        // The model counts rows from 0 and the program's table from 1, so row 0 here is row 1 in
        // the line below. The same shift runs through all the tests that use both.
        QVERIFY(grid->setData(grid->index(0, ColName), "Событие"));
        QCOMPARE(program.Table().Cells(ColName, 1), std::string("Событие"));
        QVERIFY(program.DataChanged());
    }

    // Closing the box without an answer is expected to act like No: the window hides, nothing is
    // written and the change stays marked as unsaved.
    void hideAsksOnlyWhenSomethingChanged_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
        QTest::newRow("closed") << int(QMessageBox::Escape) << false;
    }

    void hideAsksOnlyWhenSomethingChanged() {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        Click(*window, "Button5");
        QVERIFY(!window->isVisible()); // nothing changed: no question

        // Brings the window back from the notification area, so that the second hide, now with a
        // change, can be tried.
        window->findChild<QAction*>("MenuItem3")->trigger();
        QVERIFY(window->isVisible());
        window->findChild<QLineEdit*>("Edit1")->setText("55");
        // The file's text before the question, to tell below whether the answer led to a write.
        const std::string before = folder_->Read("ternak.ini");
        ModalAnswer question(static_cast<QMessageBox::StandardButton>(answer));
        Click(*window, "Button5");
        QVERIFY(question.Seen());
        QCOMPARE(question.Text(), QString("Данные изменены|Хотите сохранить изменения?"));
        QVERIFY(!window->isVisible());
        // After No the edit is still held by the program and not thrown away, so a later save can
        // keep it.
        QCOMPARE(window->Program().DataChanged(), !saved);
        const bool written = folder_->Read("ternak.ini") != before;
        QCOMPARE(written, saved);
    }

    void withoutANotificationAreaTheWindowStaysReachable() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow(false);
        // Time for the idle hide that must not come here: with no icon to click, a hidden window
        // could not be brought back.
        QTest::qWait(50);
        QVERIFY(window->isVisible());
        Click(*window, "Button5");
        QVERIFY(window->isMinimized());
    }

    void theFirstIdleMomentHidesTheWindow() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        // Nobody asks for this hide; it comes from the event loop, which QTRY_VERIFY keeps running
        // until the condition holds or its time is up.
        QTRY_VERIFY(!window->isVisible());
    }

    void theButtonAndTheHourlyTimerUpdateTheDesktop_data() {
        QTest::addColumn<bool>("synced");
        QTest::newRow("a folder that does not sync") << false;
        QTest::newRow("a folder that syncs") << true;
    }

    // "Обновить рабочий стол" updates at once and never syncs; the hourly tick syncs a folder that
    // syncs first, off the window's thread, and updates when the sync's end reaches the window.
    void theButtonAndTheHourlyTimerUpdateTheDesktop() {
        QFETCH(bool, synced);
        // Atomic, because the sync raises it on another thread while the test reads it on the
        // window's.
        std::atomic<int> syncs = 0;
        syncEvents_ = [&syncs](const DateContext&) {
            ++syncs;
            return sync::SyncReport{};
        };
        // The sync function is set for both rows, so in the row without an address a count of 0
        // shows that the program did not call it.
        if (synced) {
            WriteSyncedSettings();
        }
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        // Waited for instead of checked at once: in a folder that syncs, the update and its box
        // come after the sync's end.
        QTRY_VERIFY(request.Seen());
        QTRY_VERIFY(!window->Program().Syncing());
        // The synced folder has had its start-up sync by now. The counts below build on it: the
        // button adds none and the tick adds one, so they go 1, 1, 2, against 0, 0, 0 without
        // syncing.
        const int atStart = synced ? 1 : 0;
        QCOMPARE(syncs.load(), atStart);
        auto* timer = window->findChild<QTimer*>("Timer1");
        QVERIFY(timer != nullptr);
        QVERIFY(timer->isActive());
        // One hour in milliseconds: 60 × 60 × 1000.
        QCOMPARE(timer->interval(), 3600000);

        ModalAnswer byButton(QMessageBox::Ok);
        Click(*window, "Button3");
        // Checked with no waiting, as the click itself performs the update and returns after its
        // box was answered.
        QCOMPARE(byButton.Text(), QString("ternak|Выберите файл с обоями рабочего стола"));
        QVERIFY(!window->Program().Syncing());
        QCOMPARE(syncs.load(), atStart);
        // Its tick, brought forward to now.
        ModalAnswer byTimer(QMessageBox::Ok);
        // Single-shot, so that the shortened interval gives one tick instead of one each
        // millisecond, which would spoil the count of syncs.
        timer->setSingleShot(true);
        timer->start(1);
        QTRY_VERIFY(byTimer.Seen());
        QCOMPARE(byTimer.Text(), QString("ternak|Выберите файл с обоями рабочего стола"));
        QCOMPARE(syncs.load(), atStart + (synced ? 1 : 0));
    }

    // "Синхронизация…" in the grid's menu opens the sync dialog over the window, filled from the
    // settings file; what is confirmed there is kept, and the sync's report ends in a box.
    void theGridMenuOpensTheSyncDialog() {
        WriteSyncedSettings("ann");
        std::atomic<int> syncs = 0;
        syncEvents_ = [&syncs](const DateContext&) {
            ++syncs;
            sync::SyncReport report;
            // A number other than 0 that has to come back in the final box, which shows that the
            // box reports this sync.
            report.sent = 2;
            return report;
        };
        QStringList stored;
        // Joins what it is given into one string, so a single comparison covers the address, the
        // user and the password.
        storePassword_ = [&stored](const std::string& address, const std::string& user,
                                   const std::string& password) {
            stored << QString::fromStdString(address + " " + user + " " + password);
        };
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        // The start-up sync has to be over first, so that the count of 2 at the end is this one
        // plus the one after the dialog.
        QTRY_VERIFY(!window->Program().Syncing());

        QWidget* parent = nullptr;
        QStringList offered;
        // Runs inside the dialog's event loop. It notes what the dialog offered, then changes the
        // address and the password, leaves the user as it was and confirms.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr || dialog->objectName() != "SyncDialog") {
                return;
            }
            parent = dialog->parentWidget();
            for (const char* name : {"SyncAddressEdit", "SyncUserEdit", "SyncPasswordEdit"}) {
                auto* edit = dialog->findChild<QLineEdit*>(name);
                // A missing box gives "no SyncUserEdit", say, in the list, so the comparison names
                // it instead of the test crashing here.
                offered << (edit == nullptr ? QString("no %1").arg(name) : edit->text());
            }
            dialog->findChild<QLineEdit*>("SyncAddressEdit")->setText("http://127.0.0.1:9/bob/");
            dialog->findChild<QLineEdit*>("SyncPasswordEdit")->setText("пароль");
            dialog->findChild<QDialogButtonBox*>("SyncButtons")
                ->button(QDialogButtonBox::Ok)
                ->click();
        });
        ModalAnswer report(QMessageBox::Ok);
        window->findChild<QAction*>("SyncSettingsItem")->trigger();
        // The address and the user come from the settings file; the password box opens empty.
        QCOMPARE(offered, QStringList({"http://127.0.0.1:9/ann/", "ann", ""}));
        QCOMPARE(parent, window.get());
        QCOMPARE(stored, QStringList({"http://127.0.0.1:9/bob/ ann пароль"}));
        QVERIFY(folder_->Read("ternak.ini").find("Адрес=http://127.0.0.1:9/bob/") !=
                std::string::npos);
        // The sync runs on after the dialog has closed, so its report is waited for.
        QTRY_VERIFY(report.Seen());
        QCOMPARE(report.Text(), QString("ternak|Синхронизация завершена: отправлено 2, получено 0, "
                                        "удалено 0, конфликтов 0."));
        QCOMPARE(syncs.load(), 2);
    }

    // "Синхронизировать" syncs a folder that syncs at once, with no dialog, and tells the outcome.
    void theGridMenuSyncsNow() {
        WriteSyncedSettings();
        std::atomic<int> syncs = 0;
        syncEvents_ = [&syncs](const DateContext&) {
            ++syncs;
            sync::SyncReport report;
            report.received = 1;
            return report;
        };
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        QTRY_VERIFY(!window->Program().Syncing());
        bool dialogOpened = false;
        // Looks once, in the first event loop to run after this. A sync dialog opened by mistake
        // is noted and closed, so the test fails at the check below instead of hanging.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                dialog != nullptr && dialog->objectName() == "SyncDialog") {
                dialogOpened = true;
                dialog->reject();
            }
        });
        ModalAnswer report(QMessageBox::Ok);
        window->findChild<QAction*>("SyncNowItem")->trigger();
        QTRY_VERIFY(report.Seen());
        QCOMPARE(report.Text(), QString("ternak|Синхронизация завершена: отправлено 0, получено 1, "
                                        "удалено 0, конфликтов 0."));
        QVERIFY(!dialogOpened);
        // The sync at start-up and the one asked for from the menu.
        QCOMPARE(syncs.load(), 2);
    }

    // The alarm is set for midnight from start-up on; when it rings on a new day the desktop is
    // updated, and it is set again for the next midnight.
    void theDayAlarmUpdatesTheDesktopForTheNewDay() {
        // 23:59:59.850 on 15 March: the alarm set at start-up is due 150 ms later.
        now_ = std::chrono::sys_days(today_) + 24h - 150ms;
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        auto* alarm = window->findChild<platform::WallClockAlarm*>("DayAlarm");
        QVERIFY(alarm != nullptr);
        QVERIFY(alarm->Armed());
        QSignalSpy rang(alarm, &platform::WallClockAlarm::Rang);
        // Both halves of the clock move on before the test runs the event loop again, so the ring
        // finds the new day.
        today_ = Day(2025, 3, 16);
        now_ = std::chrono::sys_days(today_);

        ModalAnswer byAlarm(QMessageBox::Ok);
        QTRY_VERIFY(byAlarm.Seen());
        QCOMPARE(byAlarm.Text(), QString("ternak|Выберите файл с обоями рабочего стола"));
        // One ring and no more: the clock now stands at 00:00 on 16 March, which puts the next
        // midnight a whole day away.
        QCOMPARE(rang.count(), 1);
        QVERIFY(alarm->Armed());
    }

    // A wake or a clock set on the same day rings the alarm without an update.
    void theDayAlarmLeavesTheDesktopOnTheSameDay() {
        // This clock stays at 100 ms before midnight, so the alarm keeps ringing after 100 ms and
        // being set for another 100 ms. A second ring proves that it was set again after the
        // first.
        now_ = std::chrono::sys_days(today_) + 24h - 100ms;
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        auto* alarm = window->findChild<platform::WallClockAlarm*>("DayAlarm");
        QSignalSpy rang(alarm, &platform::WallClockAlarm::Rang);
        // Here to stay unanswered: an update would ask for a wallpaper, and this would see the
        // box.
        ModalAnswer sameDay(QMessageBox::Ok);
        // The clock stands still before midnight: each time the alarm is set anew for it.
        QTRY_COMPARE(rang.count(), 2);
        QVERIFY(!sameDay.Seen());
        QVERIFY(alarm->Armed());
    }

    // A new time zone moves midnight without telling the alarm: the next hourly tick sets it anew.
    void theHourlyTickSetsTheDayAlarmAnew() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        auto* alarm = window->findChild<platform::WallClockAlarm*>("DayAlarm");
        QSignalSpy rang(alarm, &platform::WallClockAlarm::Rang);
        // The alarm was set at ten o'clock for 14 hours ahead. Moving the clock does not tell it
        // anything, so a ring within this test can come from the tick alone, which sets it anew
        // for 100 ms.
        now_ = std::chrono::sys_days(today_) + 24h - 100ms;
        ModalAnswer byTimer(QMessageBox::Ok);
        auto* timer = window->findChild<QTimer*>("Timer1");
        timer->setSingleShot(true);
        timer->start(1);
        QTRY_VERIFY(byTimer.Seen());
        // More than 0 and not exactly 1, since the clock stands still and the alarm may ring again
        // between two looks.
        QTRY_VERIFY(rang.count() > 0);
    }

    // While another program holds the files, "Записать" waits for them without freezing the
    // window: its timers fire and it takes input; the save goes through once they are free.
    void aSaveWaitingForTheFilesKeepsTheWindowAlive() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        // Held by this test in place of another program. It is an optional so that the timer below
        // can let it go, and the wait of 0 ms means it is taken at once or not at all.
        std::optional<FileLock> otherProgram(std::in_place, folder_->Path("ternak.lock"),
                                             LockMode::Exclusive, std::chrono::milliseconds(0));
        bool handledMeanwhile = false;
        // Fires only if the waiting save keeps an event loop running. It also frees the files, so
        // a save that froze the window would never get the lock.
        QTimer::singleShot(200, [&] {
            handledMeanwhile = true;
            otherProgram.reset();
        });
        Click(*window, "Button6");
        // Click returns when the save is over, so a true here means that the timer fired during
        // the wait.
        QVERIFY(handledMeanwhile);
        // The save went through after the lock was gone and did not give up.
        QVERIFY(std::filesystem::exists(folder_->Path("ternak.dat")));
    }

    void anUpdateThatStopsAtACellMakesItCurrent() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow(false);
        auto* grid = window->findChild<QTableView*>("StringGrid1");
        QAbstractItemModel* cells = grid->model();
        // Index 1 is the second row, the "Строка 2" of the expected message.
        QVERIFY(cells->setData(cells->index(1, ColName), "Meeting"));
        QVERIFY(cells->setData(cells->index(1, ColDay), "x"));
        // The current cell is set elsewhere first, so the last line can tell that the update moved
        // it.
        grid->setCurrentIndex(cells->index(0, ColName));
        ModalAnswer report(QMessageBox::Ok);
        Click(*window, "Button3");
        QVERIFY2(report.Text().startsWith("ternak|Строка 2, «День»: «x» — не целое число."),
                 qPrintable(report.Text()));
        QCOMPARE(grid->currentIndex(), cells->index(1, ColDay));
    }

    void theColourChooserSetsTheSwatch() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        QColor offered;
        // Notes the colour the chooser opened with, then picks red 12, green 34 and blue 56, all
        // in hexadecimal.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                offered = dialog->currentColor();
                dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
                // As its "Open" or "Save" button does.
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        Click(*window, "Button4");
        // The chooser starts at the colour the settings file gave: none, so black.
        QCOMPARE(offered, QColor(Qt::black));
        // The swatch's number holds the same three bytes with red lowest: 12, 34, 56 become
        // 0x563412.
        QCOMPARE(window->findChild<ColorSwatch*>("Shape1")->BrushColor(), 0x563412);
        QVERIFY(window->Program().DataChanged());
    }

    // The first start's face, Arial, is seldom installed on Linux: the dialog shows another.
    void theFontDialogConfirmedAsItOpenedKeepsTheFont() {
        std::filesystem::remove(folder_->Path("ternak.ini"));
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        // A copy and not a reference, since the program may change its settings in place while the
        // dialog is confirmed.
        const TextFont before = window->Program().CurrentSettings().font;
        QCOMPARE(before.name, std::string("Arial"));
        bool confirmed = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                // Finds the button box by its object name; if it is not there, `confirmed` stays
                // false and the test fails.
                if (auto* buttons = dialog->findChild<QDialogButtonBox*>("buttons")) {
                    buttons->button(QDialogButtonBox::Ok)->click();
                    confirmed = true;
                }
            }
        });
        Click(*window, "Button2");
        QVERIFY(confirmed);
        // The dialog may show a substitute for a face that is not installed. Confirming it
        // untouched must not write the substitute's name over the user's font.
        QVERIFY(window->Program().CurrentSettings().font == before);
    }

    void closingSavesAndAFailedSaveKeepsTheProgram() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        // Writes straight into the program's table, past the grid, to set up a row that cannot be
        // saved.
        EventTable& table = window->Program().Table();
        table.Cells(ColName, 1) = "bad";
        table.Cells(ColDay, 1) = "x";
        table.Cells(ColNextDate, 1) = ""; // to be computed from the day at the save
        ModalAnswer report(QMessageBox::Ok);
        // Sent by hand instead of calling close(), so the test can read from the event whether the
        // window agreed to close.
        QCloseEvent refused;
        QApplication::sendEvent(window.get(), &refused);
        QVERIFY(!refused.isAccepted());
        QVERIFY(report.Seen());
        QVERIFY(report.Text().startsWith("ternak|«x» — не целое число.\n\n«Продолжить»"));
        // The refused close has written nothing, so no half-made event file is left.
        QVERIFY(!std::filesystem::exists(folder_->Path("ternak.dat")));

        // The same window, with the cell put right, now closes: a failed save does not block later
        // ones.
        table.Cells(ColDay, 1) = "5";
        QCloseEvent accepted;
        QApplication::sendEvent(window.get(), &accepted);
        QVERIFY(accepted.isAccepted());
        // Day 5 with no month or year means the next 5th: today is 15 March 2025 and 5 March is
        // past, which gives 05.04.2025. The fields are day, month, year, days ahead, name, next
        // date and active.
        QVERIFY(folder_->Read("ternak.dat").find("5;;;;bad;05.04.2025;Да") != std::string::npos);
    }

    // The close box and "Выход" take no focus from the cell editor: closing ends its edit.
    void closingEndsAnOpenCellEdit() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow(false);
        auto* grid = window->findChild<QTableView*>("StringGrid1");
        // Gives the row a day, so a date can be worked out: the 20th is still ahead of 15 March,
        // hence 20.03.2025 below.
        QVERIFY(grid->model()->setData(grid->model()->index(0, ColDay), "20"));
        const QModelIndex nameCell = grid->model()->index(0, ColName);
        grid->setCurrentIndex(nameCell);
        grid->edit(nameCell);
        auto* editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        // The text is in the editor alone and not yet in the table; the close has to bring it over
        // before saving.
        QTest::keyClicks(editor, "Meeting");
        QCloseEvent close;
        QApplication::sendEvent(window.get(), &close);
        QVERIFY(close.isAccepted());
        QVERIFY2(folder_->Read("ternak.dat").find("20;;;;Meeting;20.03.2025;Да") !=
                     std::string::npos,
                 folder_->Read("ternak.dat").c_str());
    }

    // The window at the desktop's font and at larger ones, as a user who enlarges the desktop's
    // font meets it: every caption shows whole.
    void noCaptionIsCut_data() {
        QTest::addColumn<double>("enlargement");
        QTest::newRow("the desktop's font") << 1.0;
        QTest::newRow("1.25 times") << 1.25;
        QTest::newRow("twice") << 2.0;
    }

    void noCaptionIsCut() {
        QFETCH(double, enlargement);
        const QFont desktopFont = QApplication::font();
        QFont font = desktopFont;
        // A font whose size was set in pixels reports a point size of -1, so it is enlarged by its
        // pixels in the other branch.
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * enlargement);
        } else {
            font.setPixelSize(qRound(font.pixelSize() * enlargement));
        }
        // Set before the window is made, so the window is laid out with the larger font from the
        // beginning.
        QApplication::setFont(font);
        // Puts the font back even when a failed check returns early; otherwise the tests after
        // this one would run with the enlarged font.
        const auto restoreFont = qScopeGuard([&] { QApplication::setFont(desktopFont); });
        // Full dates, three-digit day counts and both answers in the last column make the cells
        // about as wide as they get.
        folder_->Write("ternak.dat", "День;Месяц;Год;\"за ...(дн)\";Название;\"Следующая дата\";"
                                     "Активно\r\n"
                                     "31;12;2026;365;Новый год;31.12.2026;Да\r\n"
                                     "25;12;;14;Рождество;25.12.2026;Нет\r\n");
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow(false);
        const QStringList cut = CutCaptions(*window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
        // Makes sure the window took the enlarged font. With a font of its own it would pass the
        // check above at each size and prove nothing.
        QCOMPARE(window->font(), font);
    }

    // Where the focus is: the widget's object name.
    static QString FocusName() {
        // Stands among the private slots, yet Qt Test does not run it as a test, because it
        // returns a value; the helpers with parameters are passed over too.
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName() : QString("nothing");
    }

    // Tab as X11 gives it: Shift+Tab arrives as Backtab.
    static void PressTab(bool forward, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sends the key to whichever widget has the focus, so the window must be active first:
        // without a focused widget there is nothing to send it to.
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? modifiers : modifiers | Qt::ShiftModifier);
    }

    void tabWalksTheDesignsOrderThroughTheWindow() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow(false);
        window->activateWindow();
        // Keyboard focus belongs to the active window, so the test waits for the window system to
        // activate this one.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->findChild<QTableView*>("StringGrid1")->setFocus();
        const QStringList order = {"chkAuto", "Edit1",   "Edit2",    "Button1",
                                   "Button2", "Button4", "EdMaxLen", "Edit3",
                                   "Button3", "Button6", "Button5",  "StringGrid1"};
        PressTab(true, Qt::ControlModifier); // out of the grid, which takes Tab for its cells
        // The press above already reached the first stop, so the loop makes one press fewer than
        // the list has names and ends in the grid again.
        QStringList walked = {FocusName()};
        for (qsizetype i = 1; i < order.size(); ++i) {
            PressTab(true);
            walked << FocusName();
        }
        QCOMPARE(walked, order);
        // And back again.
        PressTab(false, Qt::ControlModifier);
        QStringList back = {FocusName()};
        for (qsizetype i = 1; i < order.size(); ++i) {
            PressTab(false);
            back << FocusName();
        }
        // The walk back starts in the grid, the last name of the list. Skipping that name gives
        // "Button5" down to "chkAuto", and the grid is added at the end, where the walk comes
        // round to it.
        QStringList reversed(order.rbegin() + 1, order.rend());
        reversed << "StringGrid1";
        QCOMPARE(back, reversed);
    }

    void tabLeavesTheGridOnlyAtItsEnds_data() {
        QTest::addColumn<int>("row"); // the current cell at the start
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("rowAfter");
        QTest::addColumn<int>("columnAfter");
        // Plain ints, the type the columns were declared with above: Qt Test stops when a value's
        // type does not match its column's.
        const int day = ColDay;
        const int month = ColMonth;
        const int name = ColName;
        const int flag = ColActive;
        // Rows count from 1 here. This one reads: from row 1, day, no editor, Tab without Ctrl;
        // the focus stays in the grid and the month of row 1 becomes current. Where the focus
        // leaves the grid, the cell that was current stays so unless its row moves.
        QTest::newRow("Tab to the next cell")
            << 1 << day << false << true << false << "StringGrid1" << 1 << month;
        QTest::newRow("Tab from the chooser to the next row")
            << 1 << flag << false << true << false << "StringGrid1" << 2 << day;
        QTest::newRow("Tab after the last cell")
            << 2 << flag << false << true << false << "chkAuto" << 2 << flag;
        QTest::newRow("Shift+Tab before the first cell")
            << 1 << day << false << false << false << "Button5" << 1 << day;
        QTest::newRow("Shift+Tab to the chooser of the row above")
            << 2 << day << false << false << false << "ComboBox1" << 1 << flag;
        QTest::newRow("Ctrl+Tab") << 1 << month << false << true << true << "chkAuto" << 1 << month;
        QTest::newRow("Ctrl+Shift+Tab")
            << 1 << month << false << false << true << "Button5" << 1 << month;
        QTest::newRow("Ctrl+Tab from the chooser")
            << 1 << flag << false << true << true << "chkAuto" << 1 << flag;
        // Named, the first start's empty row gets its date and goes below the other; the current
        // cell goes with it.
        QTest::newRow("Ctrl+Tab from a cell editor")
            << 1 << name << true << true << true << "chkAuto" << 2 << name;
        QTest::newRow("Ctrl+Shift+Tab from a cell editor")
            << 1 << name << true << false << true << "Button5" << 2 << name;
        // Here the 7 goes into the day and the row has no name, so it is expected to stay first.
        QTest::newRow("Shift+Tab from the first cell's editor")
            << 1 << day << true << false << false << "Button5" << 1 << day;
        QTest::newRow("Shift+Tab from a cell editor to the chooser of the row above")
            << 2 << day << true << false << false << "ComboBox1" << 1 << flag;
    }

    void tabLeavesTheGridOnlyAtItsEnds() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, editing);
        QFETCH(bool, forward);
        QFETCH(bool, ctrl);
        QFETCH(QString, focus);
        QFETCH(int, rowAfter);
        QFETCH(int, columnAfter);
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow(false);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* grid = window->findChild<QTableView*>("StringGrid1");
        // The rows of the data rely on a grid of two rows, in which row 2 is the last.
        QCOMPARE(grid->model()->rowCount(), 2);
        grid->setFocus();
        const QModelIndex start = grid->model()->index(row - 1, column);
        grid->setCurrentIndex(start);
        if (editing) {
            grid->edit(start);
            // Opening the editor gave it the focus, so the key goes there; the 7 is what must be
            // found in the table at the end.
            QTest::keyClicks(QApplication::focusWidget(), "7");
        }
        PressTab(forward, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        // Delivers what the key press posted for later, so the focus, the current cell and the
        // editors are looked at in their final state.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(FocusName(), focus);
        QCOMPARE(grid->currentIndex(), grid->model()->index(rowAfter - 1, columnAfter));
        auto* chooser = window->findChild<QWidget*>("ComboBox1");
        // The chooser shows when it is where the focus went, and must not be left standing over
        // the grid otherwise.
        QCOMPARE(chooser->isVisible(), focus == "ComboBox1");
        for (const QLineEdit* editor : grid->findChildren<QLineEdit*>()) {
            QVERIFY(!editor->isVisible()); // no cell editor stays open
        }
        if (editing) {
            // Written, wherever its row went.
            const EventTable& table = window->Program().Table();
            // Both rows are searched, since naming a row gives it a date and may move it below the
            // other.
            QVERIFY(table.Cells(column, 1) == "7" || table.Cells(column, 2) == "7");
        }
    }

    void exitFromTheTrayMenuSavesAndCloses() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        // The menu is used while the window is hidden, as it is when the program waits in the
        // notification area.
        QTRY_VERIFY(!window->isVisible());
        window->findChild<QAction*>("MenuItem4")->trigger();
        QVERIFY(std::filesystem::exists(folder_->Path("ternak.dat")));
        QVERIFY(!window->isVisible());
    }

    // "Завершить программу" in the error report ends the program there: the process exits with
    // status 1 before the close that would save, and the test run never reaches its totals.
    void cancelInTheErrorReportEndsTheProgramAtOnce() {
        // The answer under test ends the whole process, so it is given in a second run of this
        // test program, whose end the first can watch.
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Tells the child that it was started on purpose and which folder to use; here the parent
        // can look for the files afterwards.
        environment.insert("TERNAK_ERROR_REPORT_CHILD", QString::fromStdString(folder_->Path("")));
        child.setProcessEnvironment(environment);
        // Qt Test takes the name of a test function as an argument and runs that one alone.
        child.start(QCoreApplication::applicationFilePath(), {"cancelInTheErrorReportChild"});
        QVERIFY(child.waitForFinished(30000));

        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        // Ended by its own exit and not by a crash.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        // The exit code alone does not prove it: Qt Test returns the number of failed tests, so
        // one failure would give 1 as well. A run that got to its end would have printed its
        // totals.
        QVERIFY2(!output.contains("Totals:"), qPrintable(output));
        QVERIFY(!std::filesystem::exists(folder_->Path("ternak.dat")));
    }

    void cancelInTheErrorReportChild() {
        // In an ordinary run of all tests the variable is not set, and this test would end the run
        // for the others.
        if (qEnvironmentVariableIsEmpty("TERNAK_ERROR_REPORT_CHILD")) {
            QSKIP("runs only as the program cancelInTheErrorReportEndsTheProgramAtOnce starts");
        }
        // Replaces the folder init() chose, and so has to come before the window is made.
        appDir_ = qEnvironmentVariable("TERNAK_ERROR_REPORT_CHILD").toStdString();
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        // A day that is no number makes the save at the close fail, which brings up the error
        // report.
        window->Program().Table().Cells(ColDay, 1) = "x";
        window->Program().Table().Cells(ColName, 1) = "bad";
        ModalAnswer report(QMessageBox::Abort);
        window->close();
        // Reached when close() returns, which must not happen once the program has ended.
        QFAIL("Ending the program returned to the program");
    }

    // Another program's save (ternak-cli's, a script's) replaces the event file.
    void WriteAsAnotherProgram(const std::string& name) const {
        // The first line is the header. The event has no day, month or year, just its name and its
        // next date, so a test recognises it by the name.
        WriteFileAtomically(folder_->Path("ternak.dat"),
                            "h;;;;;;\r\n;;;0;" + name + ";20.03.2025;Да\r\n");
    }

    static QString FirstName(MainWindow& window) {
        // An empty cell gives an empty string, which the tests use to show that nothing has
        // arrived yet.
        QAbstractItemModel* grid = window.findChild<QTableView*>("StringGrid1")->model();
        return grid->data(grid->index(0, ColName)).toString();
    }

    void anotherProgramsEventsReachTheGridByThemselves() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        WriteAsAnotherProgram("Извне");
        // Nothing is clicked in between: the program has to notice the new file by itself, within
        // five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(FirstName(*window), QString("Извне"), 5000);
    }

    // What the user is typing stays where it is typed until the cell editor closes.
    void anotherProgramsEventsWaitForAnOpenCellEditor() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow(false);
        auto* grid = window->findChild<QTableView*>("StringGrid1");
        const QModelIndex nameCell = grid->model()->index(0, ColName);
        grid->setCurrentIndex(nameCell);
        // An open editor with nothing typed is enough to hold the other program's events back.
        grid->edit(nameCell);
        auto* editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        WriteAsAnotherProgram("Извне");
        // Waits for something that must not happen, so it takes the full time; the cell is then
        // still empty.
        QTest::qWait(1500);
        QCOMPARE(FirstName(*window), QString(""));
        // Escape closes the editor without writing to the cell, and the waiting events may come
        // in.
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(FirstName(*window), QString("Извне"), 5000);
    }

    // A sync that ends meanwhile brings the server's events no sooner.
    void aSyncsEventsWaitForAnOpenCellEditor() {
        WriteSyncedSettings();
        // Tells the first sync from the later ones, on the sync's own thread.
        std::atomic<bool> received = false;
        syncEvents_ = [this, &received](const DateContext&) {
            sync::SyncReport report;
            // exchange gives back the old value: false for the sync at start-up, which brings
            // nothing, and true from the second on, which writes the server's event and reports
            // it.
            if (received.exchange(true)) {
                WriteAsAnotherProgram("С сервера");
                report.received = 1;
                report.tableChanged = true;
            }
            return report;
        };
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow(false);
        // The start-up sync must be over before the editor opens, or its end would be held back as
        // well.
        QTRY_VERIFY(!window->Program().Syncing());
        auto* grid = window->findChild<QTableView*>("StringGrid1");
        const QModelIndex nameCell = grid->model()->index(0, ColName);
        grid->setCurrentIndex(nameCell);
        grid->edit(nameCell);
        auto* editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        // The desktop is updated after the sync, with a request for a wallpaper.
        ModalAnswer update(QMessageBox::Ok);
        // The hourly tick's work, called directly instead of through the timer.
        window->Program().HourPassed();
        QTest::qWait(1500);
        QVERIFY2(window->Program().Syncing(), "the sync's end waits too");
        QCOMPARE(FirstName(*window), QString(""));
        // The update follows the sync's end, so it has to wait for the editor too.
        QVERIFY(!update.Seen());
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(FirstName(*window), QString("С сервера"), 5000);
        QTRY_VERIFY(update.Seen());
    }

    void theUsersEditsAndAnotherProgramsMeetInAQuestion() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        QAbstractItemModel* grid = window->findChild<QTableView*>("StringGrid1")->model();
        QVERIFY(grid->setData(grid->index(0, ColName), "Своё"));
        WriteAsAnotherProgram("Извне");
        // Time for the program to notice the other file. The grid keeps the user's unsaved name,
        // and nothing is asked before the save.
        QTest::qWait(800);
        QCOMPARE(FirstName(*window), QString("Своё"));

        // Both answers wait from here on: this one takes the box with a Yes button, the next one
        // the notice with Ok that follows.
        ModalAnswer question(QMessageBox::Yes);
        ModalAnswer notice(QMessageBox::Ok);
        Click(*window, "Button6");
        QVERIFY(question.Seen());
        QVERIFY(question.Text().startsWith("Файл событий изменён|"));
        QVERIFY(notice.Seen());
        QVERIFY2(notice.Text().contains("ternak.dat.bak"), qPrintable(notice.Text()));
        // Both versions survive: the user's goes into the event file and the other program's into
        // the backup named in the notice.
        QVERIFY(folder_->Read("ternak.dat").find(";Своё;") != std::string::npos);
        QVERIFY(folder_->Read("ternak.dat.bak").find(";Извне;") != std::string::npos);
    }

    void runningOutOfMemoryIsReportedInPlainWords() {
        if (const char* why = testing::SpareMemoryLimitUnusable()) {
            QSKIP(why);
        }
        // An event file larger than the memory left to the program.
        std::filesystem::resize_file(folder_->Write("ternak.dat", ""), std::uintmax_t{1} << 30);
        // Made before the limit is set, so the start alone has to manage with little memory.
        auto window = NewWindow();
        ModalAnswer report(QMessageBox::Ok);
        {
            // 200 MiB to spare against a file of 1024 MiB. The inner braces lift the limit again
            // before the checks below, which need memory of their own.
            const testing::SpareMemoryLimit limit(std::size_t{200} << 20);
            QVERIFY(limit.Applied());
            window->Start();
        }
        QVERIFY(report.Seen());
        QVERIFY2(report.Text().startsWith("ternak|Недостаточно памяти.\n\n"),
                 qPrintable(report.Text()));
    }
};

// Makes the QApplication that widgets need and runs the tests. The .moc file is included after it
// because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
