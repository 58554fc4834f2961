/*
 * Drives the Qt main window over a temporary folder that holds its settings and event files, and
 * checks what it shows, asks and writes. Before a test runs, init() makes a new folder with a
 * settings file that names no wallpaper; NewWindow() builds a window on that folder with a fixed
 * date, and StartedWindow() also starts and shows it. A message box blocks the call that opens it,
 * so a ModalAnswer has to exist before that call: its timer fires inside the box's own event loop
 * and presses the button there. The tests then read the box's text, the table and the files.
 */
#include "common/spare_memory_limit.h"
#include "common/temp_folder.h"
#include "events/event_file.h"
#include "ui/event_grid.h"
#include "ui/main_window.h"

#include <filesystem>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace ternak;
using namespace ternak::ui;

namespace {

Date Day(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

// Ends the last line with CRLF too: {"h", "1"} gives "h\r\n1\r\n", so the result can be compared
// with a whole file.
std::string Crlf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// Answers the next modal box, once it is up, with the button of that role (Escape closes it
// without an answer); keeps its title and text. Stops looking when it goes out of scope.
class ModalAnswer : public QObject {
public:
    // The ticks arrive while an event loop runs, and an open box runs one; that is how the answer
    // comes although the test is still inside the call that opened the box.
    explicit ModalAnswer(QMessageBox::StandardButton button) : button_(button) {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &ModalAnswer::Answer);
        timer_.start();
    }
    const QString& Text() const { return text_; }
    bool Seen() const { return seen_; }

private:
    void Answer() {
        // Null both when nothing modal is up and when the modal widget is no message box; in
        // either case the timer goes on looking.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        // Stopped before the answer, so one object answers one box. A test that expects a second
        // box needs a second ModalAnswer.
        timer_.stop();
        seen_ = true;
        text_ = box->windowTitle() + "|" + box->text();
        // Escape names no button that could be fetched and clicked, so the box is rejected as a
        // dialog instead.
        if (button_ == QMessageBox::Escape) {
            box->reject();
        } else {
            // button() gives null for a button the box does not have, so a test must name one that
            // the box offers.
            box->button(button_)->click();
        }
    }

    QMessageBox::StandardButton button_;
    QTimer timer_;
    QString text_;
    bool seen_ = false;
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // One test object serves all the test functions, so init() replaces the folder; the windows
    // are locals of the tests and are gone by then.
    std::unique_ptr<testing::TempFolder> folder_;
    DateFormat dateFormat_ = DateFormat::Reference();

    std::unique_ptr<MainWindow> NewWindow(bool tray = true) {
        WindowEnvironment environment;
        environment.appDir = folder_->Path("");
        environment.defaultOutputPath = folder_->Path("rs.bmp");
        environment.dateFormat = dateFormat_;
        // A fixed day makes computed dates predictable, whatever the real date is.
        environment.today = [] { return Day(2025, 3, 15); };
        environment.trayAvailable = tray;
        return std::make_unique<MainWindow>(std::move(environment));
    }

    // A started and shown window, the way the program starts it.
    std::unique_ptr<MainWindow> StartedWindow(bool tray = true) {
        auto window = NewWindow(tray);
        window->Start();
        window->show();
        QCoreApplication::processEvents();
        return window;
    }

    // Takes "key=value" entries and puts them below the file name entry, all in the one section.
    // It replaces the whole settings file, so it has to run before the window starts.
    void WriteSettings(std::initializer_list<std::string> entries) {
        std::string text = "[Настройки]\r\nИмя файла=__________\r\n";
        for (const std::string& entry : entries) {
            text += entry + "\r\n";
        }
        folder_->Write("ternak.ini", text);
    }

private slots:
    void init() {
        folder_ = std::make_unique<testing::TempFolder>();
        dateFormat_ = DateFormat::Reference();
        // No wallpaper chosen: every update only asks for one. The box is answered for the tests.
        WriteSettings({});
    }

    void firstStartTakesTheBuiltInValues() {
        std::filesystem::remove(folder_->Path("ternak.ini"));
        ModalAnswer request(QMessageBox::Ok); // the update asks for a wallpaper
        auto window = StartedWindow();
        QVERIFY(request.Seen());
        QCOMPARE(request.Text(), QString("ternak|Выберите файл с обоями рабочего стола"));
        const Settings settings = window->CurrentSettings();
        QCOMPARE(settings.font.name, std::string("Arial"));
        QCOMPARE(settings.font.size, 14);
        QCOMPARE(settings.boxColor, 0x80FFFF);
        QCOMPARE(settings.textX, std::string("1000"));
        // Row 0 is the header, so two rows mean the header and one empty event row.
        QCOMPARE(window->Table().RowCount(), 2);
        QCOMPARE(window->findChild<QLabel*>("Label8")->text(), QString("Arial;14"));
        QVERIFY(!window->DataChanged());
    }

    void firstStartWorksUnderEveryDateFormat_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("separator");
        QTest::newRow("MM/dd/yy") << "MM/dd/yy"
                                  << "/";
        QTest::newRow("M/d/yyyy") << "M/d/yyyy"
                                  << "/";
        QTest::newRow("yyyy-MM-dd") << "yyyy-MM-dd"
                                    << "-";
        QTest::newRow("dd.MM.yyyy") << "dd.MM.yyyy"
                                    << ".";
    }

    // The empty row of a first start is held at "01.01.1900" under every format: the update,
    // the close and its save go through.
    void firstStartWorksUnderEveryDateFormat() {
        QFETCH(QString, pattern);
        QFETCH(QString, separator);
        // Set before the window is made, because NewWindow() copies it into the environment.
        dateFormat_ = {pattern.toStdString(), separator.toLatin1().front()};
        std::filesystem::remove(folder_->Path("ternak.ini"));
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        QCOMPARE(request.Text(), QString("ternak|Выберите файл с обоями рабочего стола"));
        QCOMPARE(window->Table().Cells(ColNextDate, 1), std::string("01.01.1900"));
        // Sent by hand rather than through close(), so that the test holds the event and can read
        // whether the window accepted it.
        QCloseEvent close;
        QApplication::sendEvent(window.get(), &close);
        QVERIFY(close.isAccepted());
        // The five semicolons before the date close five empty fields: day, month, year, offset
        // and name.
        QVERIFY(folder_->Read("ternak.dat").find(";;;;;01.01.1900;Да") != std::string::npos);
    }

    void dataChangedFollowsTheUsersEdits() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        QVERIFY(!window->DataChanged());
        window->findChild<QCheckBox*>("chkAuto")->setChecked(true);
        QVERIFY(!window->DataChanged());
        for (const char* edit : {"Edit1", "Edit2", "Edit3", "EdMaxLen"}) {
            // Saving clears the mark left by the edit before; without it the first box would leave
            // DataChanged() true and the other three would prove nothing.
            window->Save();
            QVERIFY(!window->DataChanged());
            window->findChild<QLineEdit*>(edit)->setText("7");
            QVERIFY2(window->DataChanged(), edit);
        }
        window->Save();
        QVERIFY(!window->DataChanged());
        emit window->findChild<EventGrid*>("StringGrid1")->eventsChangedByUser();
        QVERIFY(window->DataChanged());
    }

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
        window->HideToTray();
        QVERIFY(!window->isVisible()); // nothing changed: no question

        window->ShowFromTray();
        window->findChild<QLineEdit*>("Edit1")->setText("55");
        // Read after the edit and before the question, so a difference later can come from the
        // answer alone.
        const std::string before = folder_->Read("ternak.ini");
        ModalAnswer question(static_cast<QMessageBox::StandardButton>(answer));
        window->HideToTray();
        QVERIFY(question.Seen());
        QCOMPARE(question.Text(), QString("Данные изменены|Хотите сохранить изменения?"));
        QVERIFY(!window->isVisible());
        QCOMPARE(window->DataChanged(), !saved);
        const bool written = folder_->Read("ternak.ini") != before;
        QCOMPARE(written, saved);
    }

    void withoutANotificationAreaTheWindowStaysReachable() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow(false);
        // Runs the event loop for a while, which gives the window's hiding of itself at the first
        // idle moment time to happen if it were going to.
        QTest::qWait(50);
        QVERIFY(window->isVisible());
        window->HideToTray();
        QVERIFY(window->isMinimized());
    }

    void theFirstIdleMomentHidesTheWindow() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        QTRY_VERIFY(!window->isVisible());
    }

    void closingSavesAndAFailedSaveKeepsTheProgram() {
        ModalAnswer request(QMessageBox::Ok);
        auto window = StartedWindow();
        EventTable& table = window->Table();
        table.Cells(ColName, 1) = "bad";
        table.Cells(ColDay, 1) = "x";
        table.Cells(ColNextDate, 1) = ""; // to be computed from the day at the save
        ModalAnswer report(QMessageBox::Ok);
        QCloseEvent refused;
        QApplication::sendEvent(window.get(), &refused);
        QVERIFY(!refused.isAccepted());
        QVERIFY(report.Seen());
        QVERIFY(report.Text().contains("\"x\" is an invalid integer."));
        QVERIFY(!std::filesystem::exists(folder_->Path("ternak.dat")));

        // Today is 15 March 2025, so the 5th of this month has passed and the next one is 5 April:
        // the row is saved with 05.04.2025.
        table.Cells(ColDay, 1) = "5";
        QCloseEvent accepted;
        QApplication::sendEvent(window.get(), &accepted);
        QVERIFY(accepted.isAccepted());
        QVERIFY(folder_->Read("ternak.dat").find("5;;;;bad;05.04.2025;Да") != std::string::npos);
    }

    void runningOutOfMemoryIsReportedInPlainWords() {
        if (const char* why = testing::SpareMemoryLimitUnusable()) {
            QSKIP(why);
        }
        // An event file larger than the memory left to the program.
        std::filesystem::resize_file(folder_->Write("ternak.dat", ""), std::uintmax_t{1} << 30);
        // Built before the limit is set, so that Start() alone has to live with it.
        auto window = NewWindow();
        ModalAnswer report(QMessageBox::Ok);
        {
            // 200 << 20 is 200 MiB, while the event file is 1 << 30 bytes, 1 GiB. The limit ends
            // with this block, before the checks need memory of their own.
            const testing::SpareMemoryLimit limit(std::size_t{200} << 20);
            QVERIFY(limit.Applied());
            window->Start();
        }
        QVERIFY(report.Seen());
        QVERIFY2(report.Text().startsWith("ternak|Out of memory.\n\n"), qPrintable(report.Text()));
    }

    void aBadSettingSkipsTheEventsAndTheirFileIsKeptAside() {
        // The font size stands before the entry that fails and is still taken: the window ends up
        // with size 9 although "yes" stops the reading.
        WriteSettings({"Размер шрифта=9", "Жирный=yes"});
        const std::string stored = Crlf({"h", "1;;;0;Событие;01.04.2025;Да"});
        folder_->Write("ternak.dat", stored);
        ModalAnswer report(QMessageBox::Ok);
        auto window = StartedWindow();
        QVERIFY2(report.Text().contains("\"yes\" is not a valid boolean."),
                 qPrintable(report.Text()));
        QCOMPARE(window->CurrentSettings().font.size, 9);
        QCOMPARE(window->Table().Cells(ColName, 1), std::string());
        QCOMPARE(folder_->Read("ternak.dat"), stored);

        ModalAnswer notice(QMessageBox::Ok);
        // The stored event never reached the table, so this save would replace it; the old content
        // goes to the .bak file and the notice names that file.
        window->Save();
        QVERIFY(notice.Text().contains("ternak.dat.bak"));
        QCOMPARE(folder_->Read("ternak.dat.bak"), stored);
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is declared in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
