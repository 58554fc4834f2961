// The window's small parts: colour conversion, the error report, the font, colour, calendar and
// sync dialogs and the site link. Modal dialogs are driven from a zero timer, which fires inside
// their own event loop.
#include "program/error_report_text.h"
#include "program/sync_dialog_texts.h"
#include "qtui/box_color_dialog.h"
#include "qtui/calendar_dialog.h"
#include "qtui/error_report.h"
#include "qtui/font_dialog.h"
#include "qtui/qt_conversions.h"
#include "qtui/site_link.h"
#include "qtui/sync_dialog.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include <QApplication>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QEnterEvent>
#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace ternak;
using namespace ternak::qtui;

namespace {

// Runs `action` on the modal dialog the code under test opens next. Any other modal dialog is
// rejected, so that a test fails instead of waiting forever.
template <typename Dialog>
void WhenOpens(std::function<void(Dialog&)> action) {
    // The timer fires when an event loop next runs, which is the one inside the modal dialog. Call
    // this before the code that opens the dialog, because that code blocks. The action is copied
    // into the timer, as WhenOpens() has returned by then.
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal widget both casts give null and nothing happens, so a test has to check
        // for itself that its action ran.
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            action(*dialog);
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            other->reject();
        }
    });
}

// Finds the button box by its object name, so a dialog under test has to name it "buttons". Gives
// null when the box or the button is missing.
QPushButton* DialogButton(QWidget& dialog, QDialogButtonBox::StandardButton which) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
    return buttons == nullptr ? nullptr : buttons->button(which);
}

void Click(QWidget& dialog, QDialogButtonBox::StandardButton which) {
    if (QPushButton* button = DialogButton(dialog, which)) {
        button->click();
    } else {
        // Without the button the dialog is rejected: it closes, and a test that expected a
        // confirmation fails instead of hanging.
        qobject_cast<QDialog*>(&dialog)->reject();
    }
}

// The chrono types take an unsigned month and day where QDate gives int, hence the casts.
Date ToDate(const QDate& date) {
    return Date{std::chrono::year{date.year()},
                std::chrono::month{static_cast<unsigned>(date.month())},
                std::chrono::day{static_cast<unsigned>(date.day())}};
}

QDate ToQDate(Date date) {
    return QDate(static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                 static_cast<unsigned>(date.day()));
}

// Compares field by field, so that a failure names the value that differs. A failing QCOMPARE
// leaves only this function: the test is marked as failed, but its caller goes on.
void CompareFonts(const TextFont& actual, const TextFont& expected) {
    QCOMPARE(QString::fromStdString(actual.name), QString::fromStdString(expected.name));
    QCOMPARE(actual.size, expected.size);
    QCOMPARE(actual.color, expected.color);
    QCOMPARE(actual.bold, expected.bold);
    QCOMPARE(actual.italic, expected.italic);
    QCOMPARE(actual.underline, expected.underline);
    QCOMPARE(actual.strikeOut, expected.strikeOut);
}

// Reads the colour that the user sees on the button, from a pixel of its icon just inside the
// corner. Gives 0 when the dialog has no such button.
QRgb SwatchColor(QWidget& dialog) {
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("colorButton"));
    return button == nullptr ? 0 : button->icon().pixmap(24, 12).toImage().pixel(2, 2);
}

} // namespace

// Stands in for the browser: receives the addresses the program asks to open.
class AddressCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Qt calls this by its name, which siteLinkClick() passes as a string, so a new name or
    // signature must be matched there.
    void open(const QUrl& address) { opened.append(address); }
};

// Qt Test runs each private slot as a test and calls the slot of the same name with "_data" first,
// to fill its rows. A new test has to be declared here or it does not run.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void colorConversions_data();
    void colorConversions();
    void defaultColorShowsBlack();
    void fromQColorIgnoresAlpha();

    void errorReport_data();
    void errorReport();

    void fontDialogStartsFromFont_data();
    void fontDialogStartsFromFont();
    void fontDialogEdits_data();
    void fontDialogEdits();
    void fontDialogConfirmedUntouched_data();
    void fontDialogConfirmedUntouched();
    void fontDialogKeepsDefaultColorUnlessPicked();
    void fontDialogTakesOnlyWhatTheUserChanged_data();
    void fontDialogTakesOnlyWhatTheUserChanged();
    void fontDialogEscapeCancels();

    void colorDialogCustomColors();
    void colorDialogExec_data();
    void colorDialogExec();

    void pickDate_data();
    void pickDate();
    void pickDateTypedYear_data();
    void pickDateTypedYear();
    void calendarCaptions();

    void syncDialogShowsTheValues_data();
    void syncDialogShowsTheValues();
    void syncDialogAnswers_data();
    void syncDialogAnswers();
    void syncDialogShowsItsTextsAndALongAddressWhole();

    void siteLinkLook();
    void siteLinkClick_data();
    void siteLinkClick();
};

void DialogsTest::initTestCase() {
    // Qt remembers colour-dialog custom colours in its own settings file; keep the user's apart.
    QStandardPaths::setTestModeEnabled(true);
}

// The program's colours hold red in the lowest byte and blue in the third, the reverse of the
// usual web notation. 0x563412 is therefore red 0x12, green 0x34 and blue 0x56.
void DialogsTest::colorConversions_data() {
    QTest::addColumn<Color>("color");
    QTest::addColumn<QColor>("qcolor");
    QTest::newRow("black") << Color{0x000000} << QColor(0, 0, 0);
    QTest::newRow("red is the lowest byte") << Color{0x0000FF} << QColor(255, 0, 0);
    QTest::newRow("green") << Color{0x00FF00} << QColor(0, 255, 0);
    QTest::newRow("blue is the third byte") << Color{0xFF0000} << QColor(0, 0, 255);
    QTest::newRow("orange") << Color{0x0080FF} << QColor(255, 128, 0);
    QTest::newRow("mixed") << Color{0x563412} << QColor(0x12, 0x34, 0x56);
    QTest::newRow("white") << Color{0xFFFFFF} << QColor(255, 255, 255);
}

void DialogsTest::colorConversions() {
    QFETCH(Color, color);
    QFETCH(QColor, qcolor);
    // Each row is checked in both directions, so the two conversions must undo each other for
    // plain colours.
    QCOMPARE(ToQColor(color), qcolor);
    QCOMPARE(FromQColor(qcolor), color);
}

// This goes one way only: black converts back to 0x000000, not to DefaultColor. Code that shows
// the default colour must remember it separately, as the font dialog's tests require.
void DialogsTest::defaultColorShowsBlack() {
    QCOMPARE(ToQColor(DefaultColor), QColor(Qt::black));
}

void DialogsTest::fromQColorIgnoresAlpha() {
    // The alpha here is 0, fully transparent, and yet the three colour bytes come through
    // unchanged.
    QCOMPARE(FromQColor(QColor(0x12, 0x34, 0x56, 0)), Color{0x563412});
}

// How the user leaves the error report.
enum class ReportAnswer { GoOnButton, EndButton, Escape, CloseBox };

// Only the button that ends the program may end it. The two ways of dismissing the box without
// choosing count as going on.
void DialogsTest::errorReport_data() {
    QTest::addColumn<ReportAnswer>("answer");
    QTest::addColumn<program::ErrorReportChoice>("choice");
    QTest::newRow("Продолжить goes on")
        << ReportAnswer::GoOnButton << program::ErrorReportChoice::GoOn;
    QTest::newRow("Завершить программу ends the program")
        << ReportAnswer::EndButton << program::ErrorReportChoice::EndProgram;
    QTest::newRow("Escape goes on") << ReportAnswer::Escape << program::ErrorReportChoice::GoOn;
    QTest::newRow("the close box goes on")
        << ReportAnswer::CloseBox << program::ErrorReportChoice::GoOn;
}

void DialogsTest::errorReport() {
    QFETCH(ReportAnswer, answer);
    QFETCH(program::ErrorReportChoice, choice);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QStringList buttons;
    // ShowErrorReport() blocks until the box closes and the box is gone afterwards, so its looks
    // are copied into locals here and compared later.
    WhenOpens<QMessageBox>([&](QMessageBox& box) {
        icon = box.icon();
        title = box.windowTitle();
        text = box.text();
        for (const QAbstractButton* button : box.buttons()) {
            buttons << button->text();
        }
        switch (answer) {
        case ReportAnswer::GoOnButton:
            // The standard buttons carry captions of the program's own: Ok is "Продолжить" and
            // Abort is "Завершить программу".
            box.button(QMessageBox::Ok)->click();
            break;
        case ReportAnswer::EndButton:
            box.button(QMessageBox::Abort)->click();
            break;
        case ReportAnswer::Escape:
            // Sent as a key press, not as a call to reject(), so the test also covers how the box
            // treats Escape.
            QTest::keyClick(&box, Qt::Key_Escape);
            break;
        case ReportAnswer::CloseBox:
            box.close();
            break;
        }
    });
    const std::string report = program::ErrorReportText("Cannot open file");
    QCOMPARE(ShowErrorReport(nullptr, report), choice);

    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(title, QStringLiteral("ternak"));
    QCOMPARE(text, QString::fromStdString(report));
    // The platform decides the order of the buttons, so both lists are compared in sorted order.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Завершить программу", "Продолжить"}));
}

// Pairs a stored font with the QFont that the chooser should open with.
void DialogsTest::fontDialogStartsFromFont_data() {
    QTest::addColumn<TextFont>("font");
    QTest::addColumn<QFont>("shown");

    // The four flags are bold, italic, underline and strike-out, in that order. This row sets all
    // but the underline.
    const TextFont named{"DejaVu Serif", 14, 0x0000FF, true, true, false, true};
    QFont serif(QStringLiteral("DejaVu Serif"), 14);
    serif.setBold(true);
    serif.setItalic(true);
    serif.setStrikeOut(true);
    QTest::newRow("named font") << named << serif;

    const TextFont plain{"DejaVu Sans", 12, 0x000000, false, false, false, false};
    QTest::newRow("plain face") << plain << QFont(QStringLiteral("DejaVu Sans"), 12);

    // An empty TextFont stands for the platform's own font, so the dialog must open with the
    // application's font.
    QTest::newRow("platform default") << TextFont{} << QApplication::font();

    // The face and the size fall back separately: the face comes from the platform while the size
    // 20 is the font's own.
    const TextFont defaultFaceBigger{"default", 20, DefaultColor, false, false, true, false};
    QFont bigger = QApplication::font();
    bigger.setPointSize(20);
    bigger.setUnderline(true);
    QTest::newRow("default face, own size") << defaultFaceBigger << bigger;
}

void DialogsTest::fontDialogStartsFromFont() {
    QFETCH(TextFont, font);
    QFETCH(QFont, shown);

    QFont start;
    QRgb swatch = 0;
    bool opened = false;
    WhenOpens<QDialog>([&](QDialog& dialog) {
        opened = true;
        if (auto* chooser = dialog.findChild<QFontDialog*>(QStringLiteral("fontChooser"))) {
            // Read before the dialog is cancelled; the chooser no longer exists once
            // EditTextFont() returns.
            start = chooser->currentFont();
        }
        swatch = SwatchColor(dialog);
        Click(dialog, QDialogButtonBox::Cancel);
    });
    const TextFont before = font;
    // Cancelling gives false, and the last check of this test shows that the font passed in was
    // left alone.
    QVERIFY(!EditTextFont(nullptr, font));

    // Without this a dialog that never opened would be noticed only through a puzzling difference
    // in the font.
    QVERIFY(opened);
    QCOMPARE(start.family(), shown.family());
    QCOMPARE(start.pointSize(), shown.pointSize());
    QCOMPARE(start.bold(), shown.bold());
    QCOMPARE(start.italic(), shown.italic());
    QCOMPARE(start.underline(), shown.underline());
    QCOMPARE(start.strikeOut(), shown.strikeOut());
    // The swatch is compared as a plain colour, so DefaultColor has to appear as black here.
    QCOMPARE(QColor(swatch), ToQColor(before.color));
    CompareFonts(font, before);
}

// The colour dialog and the font dialog are answered separately. Cancelling the first loses only
// the colour; cancelling the second loses everything.
void DialogsTest::fontDialogEdits_data() {
    QTest::addColumn<bool>("pickColor");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<Color>("color");

    // 0xFF8000 is blue 255, green 128 and red 0, the QColor(0, 128, 255) that the test picks.
    QTest::newRow("colour picked, confirmed") << true << true << true << Color{0xFF8000};
    QTest::newRow("colour dialog cancelled, confirmed") << false << true << true << Color{0x0000FF};
    QTest::newRow("colour picked, cancelled") << true << false << false << Color{0x0000FF};
    QTest::newRow("nothing picked, cancelled") << false << false << false << Color{0x0000FF};
}

// Face, size, underline and colour are changed in the dialog; only a confirmed dialog keeps them.
void DialogsTest::fontDialogEdits() {
    QFETCH(bool, pickColor);
    QFETCH(bool, confirm);
    QFETCH(bool, changed);
    QFETCH(Color, color);

    // This font is italic and not bold, the opposite of what is chosen below, so each flag has to
    // change when the dialog is confirmed.
    const TextFont before{"DejaVu Sans", 10, 0x0000FF, false, true, false, false};
    QRgb swatchAfterPick = 0;
    bool opened = false;
    WhenOpens<QDialog>([&](QDialog& dialog) {
        opened = true;
        if (auto* chooser = dialog.findChild<QFontDialog*>(QStringLiteral("fontChooser"))) {
            QFont edited(QStringLiteral("DejaVu Serif"), 17);
            // The style is chosen by name, as in the chooser's list of styles. "Bold" has to come
            // back as bold set and italic cleared.
            edited.setStyleName(QStringLiteral("Bold"));
            edited.setUnderline(true);
            chooser->setCurrentFont(edited);
        }
        if (auto* button = dialog.findChild<QPushButton*>(QStringLiteral("colorButton"))) {
            // Armed before the click, because the click does not return until the colour dialog
            // has closed. The inner timer then fires in the colour dialog's own loop.
            WhenOpens<QColorDialog>([&](QColorDialog& colors) {
                colors.setCurrentColor(QColor(0, 128, 255));
                if (pickColor) {
                    colors.accept();
                } else {
                    colors.reject();
                }
            });
            button->click();
        }
        // Taken after the colour dialog closed but before the font dialog does. The swatch follows
        // the pick at once, even in the row where the whole dialog is cancelled afterwards.
        swatchAfterPick = SwatchColor(dialog);
        Click(dialog, confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    });
    TextFont font = before;
    QCOMPARE(EditTextFont(nullptr, font), confirm);

    QVERIFY(opened);
    QCOMPARE(QColor(swatchAfterPick), pickColor ? QColor(0, 128, 255) : QColor(255, 0, 0));
    if (changed) {
        // The colour column is the only part of the expected font that varies between confirmed
        // rows: the picked blue, or the old red 0x0000FF.
        CompareFonts(font, TextFont{"DejaVu Serif", 17, color, true, false, true, false});
    } else {
        CompareFonts(font, before);
    }
}

// Escape pressed anywhere in the chooser closes the whole dialog as "Отмена" does.
void DialogsTest::fontDialogEscapeCancels() {
    bool closedByEscape = false;
    WhenOpens<QDialog>([&](QDialog& dialog) {
        auto* chooser = dialog.findChild<QFontDialog*>(QStringLiteral("fontChooser"));
        QVERIFY(chooser != nullptr);
        // Changes the font first, so that an Escape that wrongly kept the edit would show in the
        // last comparison.
        chooser->setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 17));
        auto* sizeEdit = chooser->findChild<QLineEdit*>();
        QVERIFY(sizeEdit != nullptr);
        // The chooser is itself a QDialog inside the dialog. Left to itself it would take Escape
        // from its size field and close alone, leaving an empty frame open.
        QTest::keyClick(sizeEdit, Qt::Key_Escape);
        closedByEscape = !dialog.isVisible();
        // If Escape did not close the dialog it is rejected here, so the test goes on to fail at
        // its check of `closedByEscape`.
        if (!closedByEscape) {
            dialog.reject();
        }
    });
    const TextFont before{"DejaVu Sans", 10, 0x0000FF, false, true, false, false};
    TextFont font = before;
    QVERIFY(!EditTextFont(nullptr, font));
    QVERIFY(closedByEscape);
    CompareFonts(font, before);
}

// The rows cover fonts that the chooser cannot show exactly, such as missing faces and the
// platform default, since reading those back from the chooser would change them.
void DialogsTest::fontDialogConfirmedUntouched_data() {
    QTest::addColumn<TextFont>("font");
    QTest::newRow("plain") << TextFont{"DejaVu Sans", 12, 0x000000, false, false, false, false};
    // The dialog shows another face in their place.
    QTest::newRow("a face the system lacks")
        << TextFont{"Ternak Missing Face", 14, DefaultColor, false, false, false, false};
    QTest::newRow("bold in a face the system lacks")
        << TextFont{"Ternak Missing Face", 9, 0x0000FF, true, false, false, false};
    QTest::newRow("the platform default") << TextFont{};
    QTest::newRow("bold") << TextFont{"DejaVu Sans", 8, 0x00FF00, true, false, false, false};
    QTest::newRow("italic") << TextFont{"DejaVu Serif", 11, 0x0080FF, false, true, false, false};
    QTest::newRow("bold italic, lines")
        << TextFont{"DejaVu Serif", 30, 0xFFFFFF, true, true, true, true};
}

// A dialog confirmed as it opened gives the font back as it was.
void DialogsTest::fontDialogConfirmedUntouched() {
    QFETCH(TextFont, font);
    WhenOpens<QDialog>([](QDialog& dialog) { Click(dialog, QDialogButtonBox::Ok); });
    const TextFont before = font;
    QVERIFY(EditTextFont(nullptr, font));
    CompareFonts(font, before);
}

void DialogsTest::fontDialogKeepsDefaultColorUnlessPicked() {
    WhenOpens<QDialog>([](QDialog& dialog) { Click(dialog, QDialogButtonBox::Ok); });
    // A new TextFont has the name "default", the size 0 and the default colour. The dialog shows a
    // real face, a real size and black in their place, and none of these may be written back.
    TextFont font;
    QVERIFY(EditTextFont(nullptr, font));
    QCOMPARE(font.color, DefaultColor);
    // Confirming alone keeps the platform default, whatever face and size it stands for here.
    QCOMPARE(QString::fromStdString(font.name), QStringLiteral("default"));
    QCOMPARE(font.size, 0);
}

// The one part of the font that the simulated user changes.
enum class FontEdit { Size, Bold, Italic, Underline, Face };

// Each expected font is a copy of the starting one with a single field changed, so a row fails
// both when the edit is lost and when something else moves with it.
void DialogsTest::fontDialogTakesOnlyWhatTheUserChanged_data() {
    QTest::addColumn<TextFont>("font");
    QTest::addColumn<FontEdit>("edit");
    QTest::addColumn<TextFont>("expected");
    const TextFont missing{"Ternak Missing Face", 14, 0x0000FF, false, false, false, false};
    TextFont bigger = missing;
    bigger.size = 20;
    QTest::newRow("size") << missing << FontEdit::Size << bigger;
    // The stand-in of a missing face may have no bold style to choose.
    const TextFont sans{"DejaVu Sans", 14, 0x0000FF, false, false, false, false};
    TextFont bold = sans;
    bold.bold = true;
    QTest::newRow("bold") << sans << FontEdit::Bold << bold;
    TextFont italic = missing;
    italic.italic = true;
    QTest::newRow("italic") << missing << FontEdit::Italic << italic;
    TextFont underlined = missing;
    underlined.underline = true;
    QTest::newRow("underline") << missing << FontEdit::Underline << underlined;
    TextFont serif = missing;
    serif.name = "DejaVu Serif";
    QTest::newRow("face") << missing << FontEdit::Face << serif;
    // The name stays "default" when only the size is chosen: the face goes on following the
    // platform.
    TextFont defaultBigger;
    defaultBigger.size = 20;
    QTest::newRow("size of the platform default") << TextFont{} << FontEdit::Size << defaultBigger;
}

// A face the system lacks is shown as another one; the stored name stays unless the user chose
// another face, and so does every other part of the font the user did not touch.
void DialogsTest::fontDialogTakesOnlyWhatTheUserChanged() {
    QFETCH(TextFont, font);
    QFETCH(FontEdit, edit);
    QFETCH(TextFont, expected);
    WhenOpens<QDialog>([edit](QDialog& dialog) {
        if (auto* chooser = dialog.findChild<QFontDialog*>(QStringLiteral("fontChooser"))) {
            QFont edited = chooser->currentFont();
            switch (edit) {
            case FontEdit::Size:
                edited.setPointSize(20);
                break;
            case FontEdit::Bold:
                edited.setStyleName(QStringLiteral("Bold"));
                break;
            case FontEdit::Italic:
                edited.setItalic(true);
                break;
            case FontEdit::Underline:
                edited.setUnderline(true);
                break;
            case FontEdit::Face:
                edited = QFont(QStringLiteral("DejaVu Serif"), edited.pointSize());
                // "Book" is the name of the upright regular style in the DejaVu faces.
                edited.setStyleName(QStringLiteral("Book"));
                break;
            }
            chooser->setCurrentFont(edited);
        }
        Click(dialog, QDialogButtonBox::Ok);
    });
    QVERIFY(EditTextFont(nullptr, font));
    CompareFonts(font, expected);
}

void DialogsTest::colorDialogCustomColors() {
    // Fills every slot with a colour that is not in the expected list, so colours left by an
    // earlier test or stored in the settings cannot make this one pass.
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        QColorDialog::setCustomColor(i, QColor(1, 2, 3));
    }
    // Making the dialog object is enough to set the colours; it is never opened here. The custom
    // colours are static in QColorDialog and so shared by the whole program.
    const BoxColorDialog dialog;
    const QList<QColor> expected = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                    {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // The list has to fill every slot Qt offers, sixteen of them; a different count would leave
    // the loop below checking the wrong thing.
    QCOMPARE(QColorDialog::customCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(QColorDialog::customColor(i), expected[i]);
    }
}

// An empty optional means that the dialog was cancelled, which keeps it apart from every colour
// that can be chosen.
void DialogsTest::colorDialogExec_data() {
    QTest::addColumn<Color>("start");
    QTest::addColumn<Color>("choice");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<std::optional<Color>>("expected");
    QTest::newRow("confirmed gives the choice")
        << Color{0x0080FF} << Color{0x563412} << true << std::optional<Color>(0x563412);
    QTest::newRow("cancelled gives nothing")
        << Color{0x0080FF} << Color{0x563412} << false << std::optional<Color>();
    // Confirming without a change still gives the colour; it is not treated as a cancelled dialog.
    QTest::newRow("confirmed as opened")
        << Color{0xFFFFFF} << Color{0xFFFFFF} << true << std::optional<Color>(0xFFFFFF);
}

void DialogsTest::colorDialogExec() {
    QFETCH(Color, start);
    QFETCH(Color, choice);
    QFETCH(bool, confirm);
    QFETCH(std::optional<Color>, expected);

    const BoxColorDialog dialog;
    QColor shown;
    WhenOpens<QColorDialog>([&](QColorDialog& colors) {
        // Read before the choice is set, to see that the dialog opened on the starting colour.
        shown = colors.currentColor();
        colors.setCurrentColor(ToQColor(choice));
        if (confirm) {
            colors.accept();
        } else {
            colors.reject();
        }
    });
    const std::optional<Color> picked = dialog.Exec(nullptr, start);

    QCOMPARE(shown, ToQColor(start));
    QVERIFY(picked == expected);
}

// The ways of leaving the calendar dialog.
enum class CalendarAction { Ok, Cancel, Close, DoubleClick };

void DialogsTest::pickDate_data() {
    QTest::addColumn<QDate>("initial");
    QTest::addColumn<CalendarAction>("action");
    QTest::addColumn<QDate>("expected");

    const QDate initial(2016, 1, 1);
    // PickDate() returns a plain date with no sign of cancelling, so the day selected must differ
    // from the initial one for the rows to tell the two outcomes apart.
    const QDate selected(2024, 2, 29); // chosen in the calendar before the action
    QTest::newRow("OK gives the selected day") << initial << CalendarAction::Ok << selected;
    QTest::newRow("Cancel gives the initial day") << initial << CalendarAction::Cancel << initial;
    QTest::newRow("closing gives the initial day") << initial << CalendarAction::Close << initial;
    // The double-clicked day differs from the selected 29 February 2024, so the result has to come
    // from the day that was clicked.
    QTest::newRow("double-click gives that day")
        << initial << CalendarAction::DoubleClick << QDate(2030, 12, 31);
    // The two ends of the range of years: a calendar with narrower limits would show another day
    // and fail the comparison of `shown`.
    QTest::newRow("first day of year 1") << QDate(1, 1, 1) << CalendarAction::Ok << selected;
    QTest::newRow("last day of year 9999")
        << QDate(9999, 12, 31) << CalendarAction::Cancel << QDate(9999, 12, 31);
}

void DialogsTest::pickDate() {
    QFETCH(QDate, initial);
    QFETCH(CalendarAction, action);
    QFETCH(QDate, expected);

    QDate shown;
    WhenOpens<QDialog>([&](QDialog& dialog) {
        auto* calendar = dialog.findChild<QCalendarWidget*>(QStringLiteral("calendar"));
        if (calendar == nullptr) {
            // Closes the dialog when the calendar is not found; `shown` then stays a null date and
            // fails the comparison below.
            dialog.reject();
            return;
        }
        // Read before the next line moves the selection, as this is the day the dialog opened
        // with.
        shown = calendar->selectedDate();
        calendar->setSelectedDate(QDate(2024, 2, 29));
        switch (action) {
        case CalendarAction::Ok:
            Click(dialog, QDialogButtonBox::Ok);
            break;
        case CalendarAction::Cancel:
            Click(dialog, QDialogButtonBox::Cancel);
            break;
        case CalendarAction::Close:
            dialog.close();
            break;
        case CalendarAction::DoubleClick:
            // Sends the calendar's signal directly, which spares the test from finding the cell of
            // that day on the screen.
            emit calendar->activated(QDate(2030, 12, 31));
            break;
        }
    });
    const Date picked = ternak::qtui::PickDate(nullptr, ToDate(initial));

    QCOMPARE(shown, initial);
    QCOMPARE(ToQDate(picked), expected);
}

// What follows the typed year: one Enter and then OK, a second Enter, or OK with no Enter at all.
enum class YearTyped { Enter, EnterTwice, ThenOk };

void DialogsTest::pickDateTypedYear_data() {
    QTest::addColumn<QDate>("initial");
    QTest::addColumn<YearTyped>("then");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("Enter, then OK") << QDate(2016, 1, 1) << YearTyped::Enter << QDate(2031, 1, 1);
    QTest::newRow("Enter again chooses the day")
        << QDate(2016, 5, 17) << YearTyped::EnterTwice << QDate(2031, 5, 17);
    QTest::newRow("OK at once") << QDate(2016, 1, 1) << YearTyped::ThenOk << QDate(2031, 1, 1);
    // 2031 has no 29 February, so the day falls back to the 28th and does not run over into March.
    QTest::newRow("29 February into a common year")
        << QDate(2024, 2, 29) << YearTyped::Enter << QDate(2031, 2, 28);
}

// The year typed into the calendar's year field is the year of the date chosen; Enter there
// takes the year and leaves the dialog open.
void DialogsTest::pickDateTypedYear() {
    QFETCH(QDate, initial);
    QFETCH(YearTyped, then);
    QFETCH(QDate, expected);

    bool openAfterEnter = false;
    QDate selectedAfterEnter;
    WhenOpens<QDialog>([&](QDialog& dialog) {
        auto* calendar = dialog.findChild<QCalendarWidget*>(QStringLiteral("calendar"));
        // These are the object names Qt gives to the parts inside its own calendar widget. They
        // are not the program's, so another Qt version could change them.
        auto* yearButton = dialog.findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
        auto* yearEdit = dialog.findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
        if (calendar == nullptr || yearButton == nullptr || yearEdit == nullptr) {
            dialog.reject();
            return;
        }
        // The year field appears only after a click on the year in the calendar's heading. The
        // keys must wait until it has the focus.
        QTest::mouseClick(yearButton, Qt::LeftButton);
        QTRY_VERIFY(yearEdit->hasFocus());
        // Selects the old year so that the typed digits replace it and are not added to it.
        yearEdit->selectAll();
        QTest::keyClicks(yearEdit, "2031");
        // Here the year has been typed but not confirmed by Enter, and OK must still take it. The
        // dialog is closed after the click, so nothing more may be read from it.
        if (then == YearTyped::ThenOk) {
            QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
            return;
        }
        QTest::keyClick(yearEdit, Qt::Key_Return);
        openAfterEnter = dialog.isVisible();
        selectedAfterEnter = calendar->selectedDate();
        // If Enter has closed the dialog there is nothing left to press; the check of
        // `openAfterEnter` after PickDate() reports it.
        if (!openAfterEnter) {
            return;
        }
        if (then == YearTyped::EnterTwice) {
            // Goes to whichever widget has the focus after the first Enter, as a real key press
            // would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            Click(dialog, QDialogButtonBox::Ok);
        }
    });
    const Date picked = ternak::qtui::PickDate(nullptr, ToDate(initial));

    // The row that presses OK at once never records these two values, so they are compared only
    // for the others.
    if (then != YearTyped::ThenOk) {
        QVERIFY(openAfterEnter);
        QCOMPARE(selectedAfterEnter, expected);
    }
    QCOMPARE(ToQDate(picked), expected);
}

// The captions must be Russian because the dialog makes them so, not because the user's locale
// happens to be Russian.
void DialogsTest::calendarCaptions() {
    QString ok;
    QString cancel;
    QString month;
    // A user's locale that is not Russian.
    const QLocale before;
    // Changes the default for the whole process, so it has to be undone before this test ends.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    WhenOpens<QDialog>([&](QDialog& dialog) {
        if (auto* button =
                dialog.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))) {
            month = button->text();
        }
        if (QPushButton* button = DialogButton(dialog, QDialogButtonBox::Ok)) {
            ok = button->text();
        }
        if (QPushButton* button = DialogButton(dialog, QDialogButtonBox::Cancel)) {
            cancel = button->text();
        }
        Click(dialog, QDialogButtonBox::Cancel);
    });
    ternak::qtui::PickDate(nullptr, ToDate(QDate(2016, 1, 1)));
    // Put back before the first comparison: a failing QCOMPARE returns from the test at once and
    // would leave the English locale to the tests that follow.
    QLocale::setDefault(before);

    QCOMPARE(month, QStringLiteral("январь"));
    // The letters are written as codes because the Cyrillic ones look just like the Latin O and K.
    // The ampersand marks the key that presses the button.
    QCOMPARE(ok, QStringLiteral(u"&\u041E\u041A")); // Cyrillic O and K
    QCOMPARE(cancel, QStringLiteral(u"\u041E\u0442\u043C\u0435\u043D\u0430"));
}

void DialogsTest::siteLinkLook() {
    SiteLink label(QStringLiteral("example.org"), QUrl(QStringLiteral("https://example.org/")));
    QCOMPARE(label.text(), QStringLiteral("example.org"));
    QCOMPARE(label.font().family(), QStringLiteral("Arial"));
    QCOMPARE(label.font().pixelSize(), 13);
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(!label.font().underline());

    const QPointF inside(2, 2);
    // The events are made by hand and sent to the label, so the test does not depend on where the
    // real mouse pointer is.
    QEnterEvent enter(inside, inside, inside);
    QApplication::sendEvent(&label, &enter);
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(label.font().underline());
    // Pointing at the link changes its colour and underline only; the weight and the slant must
    // stay as they were.
    QVERIFY(!label.font().bold());
    QVERIFY(!label.font().italic());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    // Leaving has to undo both changes, and the size checked last shows that the font was not
    // replaced on the way.
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(!label.font().underline());
    QCOMPARE(label.font().pixelSize(), 13);
}

// A link opens only on a left click that is both pressed and let go over it.
void DialogsTest::siteLinkClick_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("releasedInside");
    QTest::addColumn<bool>("opens");
    QTest::newRow("left click") << Qt::LeftButton << true << true;
    QTest::newRow("right click") << Qt::RightButton << true << false;
    QTest::newRow("let go outside") << Qt::LeftButton << false << false;
}

void DialogsTest::siteLinkClick() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releasedInside);
    QFETCH(bool, opens);

    const QUrl address(QStringLiteral("https://example.org/ternak"));
    AddressCatcher browser;
    // Takes over the https scheme for this process, so no browser opens during the test.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    SiteLink label(QStringLiteral("example.org"), address);
    // The label is 100 wide: a release at x = 5 is inside it and one at x = 150 is outside.
    label.resize(100, 16);
    QTest::mousePress(&label, button, {}, QPoint(5, 5));
    QTest::mouseRelease(&label, button, {}, releasedInside ? QPoint(5, 5) : QPoint(150, 5));
    // Taken back before the comparison, which may return early, and before `browser` goes out of
    // scope: Qt must not keep a handler that no longer exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    QCOMPARE(browser.opened, opens ? QList<QUrl>{address} : QList<QUrl>{});
}

// The shared dialog texts are UTF-8 views; the length comes from the view, so no closing zero is
// needed.
QString FromView(std::string_view text) {
    return QString::fromUtf8(text);
}

void DialogsTest::syncDialogShowsTheValues_data() {
    QTest::addColumn<program::SyncDialogValues>("current");
    QTest::newRow("a server and a user")
        << program::SyncDialogValues{"https://cal.example.org/dav/ann/ternak/", "ann", ""};
    QTest::newRow("not synced yet") << program::SyncDialogValues{};
    QTest::newRow("a Cyrillic user")
        << program::SyncDialogValues{"http://127.0.0.1:5232/анна/", "анна", ""};
    // A kept password is never shown, whatever the dialog is given.
    QTest::newRow("a password given")
        << program::SyncDialogValues{"https://cal.example.org/", "ann", "secret"};
}

void DialogsTest::syncDialogShowsTheValues() {
    QFETCH(program::SyncDialogValues, current);
    QString title;
    QStringList fields;
    QStringList labels;
    QString note;
    // Starts as Normal, so a password field that is missing fails the check just as one that shows
    // its text would.
    QLineEdit::EchoMode passwordMode = QLineEdit::Normal;
    QStringList buttons;
    WhenOpens<SyncDialog>([&](SyncDialog& dialog) {
        title = dialog.windowTitle();
        auto* form = dialog.findChild<QFormLayout*>();
        // The fields are found by object name and taken in the order in which the expected lists
        // name them.
        for (const char* name : {"SyncAddressEdit", "SyncUserEdit", "SyncPasswordEdit"}) {
            auto* edit = dialog.findChild<QLineEdit*>(name);
            if (edit == nullptr) {
                // A missing field leaves a word in the list, so the comparison fails with its name
                // instead of crashing on a null pointer.
                fields << QString("no %1").arg(name);
                continue;
            }
            fields << edit->text();
            // Asks the form which label stands beside this very field, so labels that were swapped
            // would be noticed.
            auto* label =
                form == nullptr ? nullptr : qobject_cast<QLabel*>(form->labelForField(edit));
            labels << (label == nullptr ? QString("no label") : label->text());
        }
        if (auto* password = dialog.findChild<QLineEdit*>("SyncPasswordEdit")) {
            passwordMode = password->echoMode();
        }
        if (auto* label = dialog.findChild<QLabel*>("SyncNote")) {
            note = label->text();
        }
        if (auto* box = dialog.findChild<QDialogButtonBox*>("SyncButtons")) {
            for (const QAbstractButton* button : box->buttons()) {
                buttons << button->text();
            }
        }
        dialog.reject();
    });
    // The answer is not looked at, because the timer rejects the dialog after it has read
    // everything.
    SyncDialog::Ask(nullptr, current);

    QCOMPARE(title, FromView(program::SyncDialogTitle));
    // The third field must be empty in every row, including the one that passes a password in.
    QCOMPARE(fields, (QStringList{QString::fromStdString(current.address),
                                  QString::fromStdString(current.user), QString()}));
    QCOMPARE(labels,
             (QStringList{FromView(program::SyncAddressLabel), FromView(program::SyncUserLabel),
                          FromView(program::SyncPasswordLabel)}));
    QCOMPARE(passwordMode, QLineEdit::Password);
    QCOMPARE(note, FromView(program::SyncDialogNote));
    // Only the read captions are sorted, so the expected list has to be written in sorted order: a
    // new caption may require swapping the two.
    buttons.sort();
    QCOMPARE(buttons,
             (QStringList{FromView(program::SyncOkButton), FromView(program::SyncCancelButton)}));
}

// How the user leaves the sync dialog.
enum class SyncAnswer { OkButton, ReturnInPassword, CancelButton, Escape, CloseBox };

void DialogsTest::syncDialogAnswers_data() {
    // What is typed over each field's text; a null string leaves the field as it opened.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<SyncAnswer>("answer");
    QTest::addColumn<std::optional<program::SyncDialogValues>>("expected");
    // A null QString, which differs from the empty "" used below: null means that the field is not
    // touched, while "" means that its text is deleted.
    const QString keep;
    const QString typedAddress = "https://dav.example.com/calendars/анна/дом/";
    QTest::newRow("OK gives what was typed")
        << typedAddress << "анна"
        << "пароль 1" << SyncAnswer::OkButton
        << std::optional<program::SyncDialogValues>(
               {typedAddress.toStdString(), "анна", "пароль 1"});
    QTest::newRow("Return in the password field confirms")
        << keep << keep << "secret" << SyncAnswer::ReturnInPassword
        << std::optional<program::SyncDialogValues>(
               {"http://127.0.0.1:5232/ann/ternak/", "ann", "secret"});
    QTest::newRow("OK untouched keeps the values and gives no password")
        << keep << keep << keep << SyncAnswer::OkButton
        << std::optional<program::SyncDialogValues>(
               {"http://127.0.0.1:5232/ann/ternak/", "ann", ""});
    // An empty address is a valid answer, as it is how the user turns syncing off. It must arrive
    // as a value and not as a cancelled dialog.
    QTest::newRow("an emptied address is given as empty")
        << "" << keep << keep << SyncAnswer::OkButton
        << std::optional<program::SyncDialogValues>({"", "ann", ""});
    // Everything typed before the cancelling is dropped, so the caller gets an empty optional and
    // not half of the edits.
    QTest::newRow("Отмена gives nothing")
        << typedAddress << "bob"
        << "x" << SyncAnswer::CancelButton << std::optional<program::SyncDialogValues>();
    QTest::newRow("Escape gives nothing")
        << keep << keep << "x" << SyncAnswer::Escape << std::optional<program::SyncDialogValues>();
    QTest::newRow("the close box gives nothing") << keep << "bob" << keep << SyncAnswer::CloseBox
                                                 << std::optional<program::SyncDialogValues>();
}

void DialogsTest::syncDialogAnswers() {
    QFETCH(QString, address);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(SyncAnswer, answer);
    QFETCH(std::optional<program::SyncDialogValues>, expected);
    bool opened = false;
    WhenOpens<SyncDialog>([&](SyncDialog& dialog) {
        opened = true;
        const std::pair<const char*, QString> typing[] = {
            {"SyncAddressEdit", address}, {"SyncUserEdit", user}, {"SyncPasswordEdit", password}};
        for (const auto& [name, text] : typing) {
            auto* edit = dialog.findChild<QLineEdit*>(name);
            // Skips fields that are missing or left as they opened. An empty text passes this
            // check, so the field is cleared below and then nothing is typed.
            if (edit == nullptr || text.isNull()) {
                continue;
            }
            edit->setFocus();
            edit->selectAll();
            // Deletes the selected text first, so an emptied field really ends up empty even
            // though no letters follow.
            QTest::keyClick(edit, Qt::Key_Delete);
            // Letter by letter, as a keyboard whose layout has them types them (keyClicks
            // takes Latin-1 only).
            for (const QChar letter : text) {
                // Carries the letter as the event's text with no key code, which lets Cyrillic
                // letters through.
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(letter),
                                    Qt::NoModifier);
            }
        }
        auto* box = dialog.findChild<QDialogButtonBox*>("SyncButtons");
        switch (answer) {
        case SyncAnswer::OkButton:
            if (box != nullptr) {
                box->button(QDialogButtonBox::Ok)->click();
            }
            break;
        case SyncAnswer::ReturnInPassword:
            // Return has to confirm from the last field, so that a user who has typed the password
            // need not reach for the mouse.
            QTest::keyClick(dialog.findChild<QLineEdit*>("SyncPasswordEdit"), Qt::Key_Return);
            break;
        case SyncAnswer::CancelButton:
            if (box != nullptr) {
                box->button(QDialogButtonBox::Cancel)->click();
            }
            break;
        case SyncAnswer::Escape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case SyncAnswer::CloseBox:
            dialog.close();
            break;
        }
        // Whatever did not close it, the test must not wait for.
        if (dialog.isVisible()) {
            // Closes with a result that is neither accepted nor rejected, so Ask() can return and
            // the comparison decides.
            dialog.done(-1);
        }
    });
    const std::optional<program::SyncDialogValues> given =
        SyncDialog::Ask(nullptr, {"http://127.0.0.1:5232/ann/ternak/", "ann", ""});
    QVERIFY(opened);
    // Compared first, because a mismatch ends the test here. The values behind both optionals are
    // read only when both are present.
    QCOMPARE(given.has_value(), expected.has_value());
    if (given) {
        QCOMPARE(QString::fromStdString(given->address), QString::fromStdString(expected->address));
        QCOMPARE(QString::fromStdString(given->user), QString::fromStdString(expected->user));
        QCOMPARE(QString::fromStdString(given->password),
                 QString::fromStdString(expected->password));
    }
}

// A hosted server's calendar address runs long: it shows whole without scrolling, and the note
// under the fields wraps without losing a line.
void DialogsTest::syncDialogShowsItsTextsAndALongAddressWhole() {
    const std::string address = "https://cloud.example.org/remote.php/dav/calendars/ann/ternak/";
    // The value -1 means that nothing was measured, because the field was missing or the window
    // never appeared, and it fails the check for 0.
    int firstShown = -1;
    QSize noteNeeds;
    QSize noteHas;
    WhenOpens<SyncDialog>([&](SyncDialog& dialog) {
        if (auto* edit = dialog.findChild<QLineEdit*>("SyncAddressEdit")) {
            edit->setFocus();
            // Moves the cursor to the end without selecting, which makes a field that is too
            // narrow scroll its start out of sight.
            edit->end(false);
            // Scrolled to the end of a text that does not fit, the field no longer shows its
            // start. It scrolls as it paints.
            if (QTest::qWaitForWindowExposed(&dialog)) {
                edit->repaint();
                // The text position at the left edge of the field: 0 when the whole address fits,
                // more when its first letters were scrolled away.
                firstShown = edit->cursorPositionAt(QPoint(0, edit->height() / 2));
            }
        }
        if (auto* note = dialog.findChild<QLabel*>("SyncNote")) {
            noteHas = note->contentsRect().size();
            // Measures the note wrapped to the width it really has. The height of 10000 is only a
            // limit too large to matter, so the result is the height the text needs.
            noteNeeds = note->fontMetrics()
                            .boundingRect(QRect(0, 0, noteHas.width(), 10000), Qt::TextWordWrap,
                                          note->text())
                            .size();
        }
        dialog.reject();
    });
    SyncDialog::Ask(nullptr, {address, "ann", ""});
    QCOMPARE(firstShown, 0);
    // A note that was not found leaves an invalid size, which counts as empty and is caught here;
    // otherwise the next check would compare two unset sizes and pass.
    QVERIFY(!noteHas.isEmpty());
    QVERIFY2(noteNeeds.height() <= noteHas.height() && noteNeeds.width() <= noteHas.width(),
             qPrintable(QString("the note needs %1×%2, has %3×%4")
                            .arg(noteNeeds.width())
                            .arg(noteNeeds.height())
                            .arg(noteHas.width())
                            .arg(noteHas.height())));
}

// Makes the QApplication that the widgets need and runs the slots of DialogsTest. The classes with
// Q_OBJECT are defined in this source file and not in a header, so the moc output has to be
// included after them.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
