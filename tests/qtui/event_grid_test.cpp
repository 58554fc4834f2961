// The event grid driven as the user drives it: keys, clicks, the chooser and the context menu, over
// a program whose other screen calls a recording screen takes.
#include "common/temp_folder.h"
#include "events/table_builder.h"
#include "program/recording_screen.h"
#include "program/reminder_program.h"
#include "qtui/design_scale.h"
#include "qtui/event_grid.h"

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

using namespace ternak;
using namespace ternak::testing;
using ternak::program::ReminderProgram;
using ternak::qtui::EventGrid;

namespace {

// Seven empty cells, one for each column in table order: day, month, year, lead days, name, next
// date, active flag. The initialisers of Row throughout the tests follow the same order, so {"25",
// "", "", "", "A", "25.03.2025", "Да"} is event A on day 25.
const Row EmptyRow = {"", "", "", "", "", "", ""};

// The table holds UTF-8 in std::string while the test data travels as QString; toStdString encodes
// UTF-8, so Cyrillic flags such as "Нет" compare byte for byte with the cells.
std::string Text(const QString& text) {
    return text.toStdString();
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Puts rows on one line for a failure message: cells are joined by ';' and rows by " | ". A row
// {"25", "", "", "", "A", "25.03.2025", "Да"} followed by EmptyRow reads "25;;;;A;25.03.2025;Да |
// ;;;;;;".
QString Describe(const Rows& rows) {
    QStringList lines;
    for (const Row& row : rows) {
        QStringList cells;
        for (const std::string& cell : row) {
            cells << Q(cell);
        }
        lines << cells.join(';');
    }
    return lines.join(" | ");
}

} // namespace

// Needed before addColumn and QFETCH can carry these types in a QVariant. The macro specialises a
// template of Qt's, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Row)
Q_DECLARE_METATYPE(Rows)

class EventGridTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds its work through these slots: a slot ending in _data fills the table for the
    // slot of the same name, which then runs once for each data row. The slot named cleanup is run
    // after each such run, so no state passes from one data row to the next.
    void cleanup();

    void showsTheTableInTheDesign();
    void keepsWidthsTheUserSetWhenShownAnew();
    void greyRows_data();
    void greyRows();
    void nextDateCannotBeTypedInto();
    void editorWrites_data();
    void editorWrites();
    void programWritesAreNoUserChange();
    void endOfEdit_data();
    void endOfEdit();
    void endOfEditByMovingKeepsTheChosenEvent();
    void endOfEditEveryWay_data();
    void endOfEditEveryWay();
    void chooserCommitsAChoice_data();
    void chooserCommitsAChoice();
    void chooserLeavesTheFlagToMovingKeys_data();
    void chooserLeavesTheFlagToMovingKeys();
    void downFromTheLastFlagAppendsARow();
    void chooserLeftWithoutChoice_data();
    void chooserLeftWithoutChoice();
    void chooserStaysWhileTheWindowIsAway();
    void chooserHiddenForOtherColumns_data();
    void chooserHiddenForOtherColumns();
    void chooserFollowsScrolling();
    void downInLastRow_data();
    void downInLastRow();
    void downCountsTextStillInTheEditor();
    void menuStates_data();
    void menuStates();
    void withoutACurrentRowTheMenuOffersOnlyANewEventTheCalendarsAndTheSync();
    void menuItemsInTheirOrder();
    void importKeepsTheCurrentCellWithItsEvent();
    void menuOperations_data();
    void menuOperations();
    void doubleClick_data();
    void doubleClick();

private:
    // Shows a grid of a program over the design header and these rows; today is 15.03.2025.
    void Show(const Rows& rows);
    // Rows are counted as in the table, where row 0 is the header and the first event is row 1;
    // the model has no header row, so table row 2 is model row 1. The index names a position, not
    // an event: once rows have been reordered, the same arguments can mean another event.
    QModelIndex Cell(int tableRow, int column) const;
    QComboBox* Chooser() const;
    // Opens the cell editor on the cell, replaces its text with `text` as typed and presses Enter.
    void Type(const QModelIndex& cell, const QString& text);
    // Types `text` into the editor that has the focus.
    static void TypeIntoEditor(const QString& text);
    // Types one letter into the widget, as a keyboard whose layout has it does.
    static void TypeLetter(QWidget* widget, const QString& letter);
    // Lets the grid finish what it left to the event loop, such as the end of an edit.
    static void Settle();
    // Whether the program reported nothing (`error` empty) or one failure whose text holds `error`.
    void CheckReports(const QString& error) const;
    // Whether the event rows are these; says what they are when not.
    void CheckRows(const Rows& expected) const;
    // Takes the column first, like the table's Cells, whereas Cell takes the row first. It reads
    // the program's table directly, so it shows what was stored and not what the model displays.
    QString CellText(int column, int tableRow) const { return Q(Table().Cells(column, tableRow)); }
    EventTable& Table() const { return program_->Table(); }
    bool DataChanged() const { return program_->DataChanged(); }

    // The program's files.
    std::unique_ptr<TempFolder> folder_;
    // Each of these is built over the one before: the program is given the screen, and the grid is
    // given the program. Keep the declarations in this order, since members are destroyed in
    // reverse.
    std::unique_ptr<RecordingScreen> screen_;
    std::unique_ptr<ReminderProgram> program_;
    std::unique_ptr<EventGrid> grid_;
};

// Tears down from the top: the grid goes while its program still exists, the program while its
// screen does, and the folder last, because the program was given its path.
void EventGridTest::cleanup() {
    grid_.reset();
    program_.reset();
    screen_.reset();
    folder_.reset();
}

// Expects the rows without a header; TableOf adds that, so two rows give a table of three. It
// assigns the table directly, before the grid exists, and so leaves DataChanged false: whatever a
// test finds there afterwards comes from its own actions.
void EventGridTest::Show(const Rows& rows) {
    folder_ = std::make_unique<TempFolder>();
    screen_ = std::make_unique<RecordingScreen>();
    // The recording screen's answer when the program asks for a date. The expected "01.05.2025" in
    // menuOperations_data and doubleClick_data comes from here.
    screen_->dateChoice = Ymd(2025, 5, 1);
    // The lambda looks grid_ up when it is called, which lets it be set before the grid is built.
    // Nothing may ask for a refresh until the grid has been created further down.
    screen_->onRefreshGrid = [this] { grid_->ShowTableChanges(); };
    program::ProgramEnvironment environment;
    environment.appDir = folder_->Path("");
    environment.dateFormat = DateFormat::Reference();
    // A fixed today makes the computed dates repeatable: day 18 still lies ahead and gives
    // 18.03.2025, while day 10 has passed and gives 10.04.2025.
    environment.today = [] { return Ymd(2025, 3, 15); };
    program_ = std::make_unique<ReminderProgram>(std::move(environment), *screen_);
    Table() = TableOf(rows);
    grid_ = std::make_unique<EventGrid>(*program_);
    grid_->resize(640, 200);
    grid_->show();
    grid_->activateWindow();
    // Many tests ask which widget has the focus, and a widget gets it only in an active window, so
    // the test may not go on before the window system has activated this one.
    QVERIFY(QTest::qWaitForWindowActive(grid_.get()));
}

QModelIndex EventGridTest::Cell(int tableRow, int column) const {
    return grid_->model()->index(tableRow - 1, column);
}

// Searches by object name through all descendants, since the chooser sits in the viewport and not
// directly under the grid. It is found while hidden too, which is what lets tests ask isHidden of
// it.
QComboBox* EventGridTest::Chooser() const {
    return grid_->findChild<QComboBox*>("ComboBox1");
}

void EventGridTest::Type(const QModelIndex& cell, const QString& text) {
    grid_->setCurrentIndex(cell);
    grid_->edit(cell);
    auto* editor = grid_->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    editor->selectAll();
    // The old text is deleted as a step of its own, because typing an empty `text` sends no key at
    // all and would otherwise leave the cell as it was. The "text emptied" row of editorWrites
    // depends on this.
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
}

// Goes by the focus rather than by a search of the viewport: after a Tab the editor just left may
// still be waiting for its deletion, and the text has to reach the one that has opened since.
void EventGridTest::TypeIntoEditor(const QString& text) {
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY2(editor != nullptr, "no cell editor has the focus");
    QTest::keyClicks(editor, text);
}

void EventGridTest::TypeLetter(QWidget* widget, const QString& letter) {
    // Qt has no key code for a Cyrillic letter and keyClick takes only a char, so the key is sent
    // as unknown and the letter travels in the event's text alone. A widget that looked only at
    // the key code would not see it.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, letter, Qt::NoModifier);
}

void EventGridTest::Settle() {
    // Two rounds: an Enter commits through the loop, and the end of the edit queues the rest.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

// Compares the program's table, not the model. A test that also cares about what the grid shows
// has to check the model's row count or data besides.
void EventGridTest::CheckRows(const Rows& expected) const {
    const Rows actual = EventRows(Table());
    QVERIFY2(actual == expected,
             qPrintable(Describe(actual) + "  expected  " + Describe(expected)));
}

void EventGridTest::CheckReports(const QString& error) const {
    const std::vector<std::string>& reports = screen_->reports;
    if (error.isEmpty()) {
        QVERIFY(reports.empty());
        return;
    }
    // Exactly one report is demanded, so a failure told twice does not pass. A part of its text is
    // enough: "«x» — не целое число" also matches a report that begins by naming the row and the
    // column.
    QCOMPARE(reports.size(), std::size_t{1});
    QVERIFY2(Q(reports[0]).contains(error), reports[0].c_str());
}

void EventGridTest::showsTheTableInTheDesign() {
    Show({EmptyRow, EmptyRow});
    QCOMPARE(grid_->objectName(), "StringGrid1");
    QCOMPARE(grid_->model()->rowCount(), 2);
    QVERIFY(grid_->verticalHeader()->isHidden());
    QVERIFY(grid_->showGrid());
    // The design's widths scaled to the font; a column widened for its header or a date takes
    // it from the name column (whole headers and dates: main_window_test).
    const ternak::qtui::DesignScale scale(*grid_);
    // In column order these add up to 551, the total checked after the loop, so whatever another
    // column gains must come out of the 267 of the name column. That is why the name column alone
    // is excused from its minimum.
    const std::vector<int> widths = {37, 43, 35, 49, 267, 68, 52};
    int total = 0;
    for (int c = 0; c < EventColumnCount; ++c) {
        total += grid_->columnWidth(c);
        QVERIFY(c == ColName ||
                grid_->columnWidth(c) >= scale.Length(widths[static_cast<std::size_t>(c)]));
        QCOMPARE(grid_->model()->headerData(c, Qt::Horizontal).toString(),
                 Q(std::string(HeaderTexts[static_cast<std::size_t>(c)])));
    }
    // Compared with the scaled sum and not with the sum of the scaled widths, so rounding of
    // single columns must not make the grid wider or narrower than the design.
    QCOMPARE(total, scale.Length(551));
    QVERIFY(Chooser() != nullptr);
    QVERIFY(Chooser()->isHidden());
    QCOMPARE(Chooser()->count(), 2);
    QCOMPARE(Chooser()->itemText(0), "Да");
    QCOMPARE(Chooser()->itemText(1), "Нет");
    // The chooser is laid over a flag cell with exactly the cell's rectangle, so a row has to be
    // as high as the chooser asks to be.
    QCOMPARE(grid_->rowHeight(0), Chooser()->sizeHint().height());
}

void EventGridTest::keepsWidthsTheUserSetWhenShownAnew() {
    Show({EmptyRow});
    grid_->horizontalHeader()->resizeSection(ColName, 120);
    // The count includes the header, so the model is expected to show three events. Showing the
    // new rows must not lay the columns out again, or the 120 set by hand would be lost.
    Table().SetRowCount(4);
    grid_->ShowTableChanges();
    QCOMPARE(grid_->model()->rowCount(), 3);
    QCOMPARE(grid_->columnWidth(ColName), 120);
}

// Only the exact text "Нет" greys a row. A different case or a trailing blank makes it some other
// text, which counts as not closed.
void EventGridTest::greyRows_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("grey");
    QTest::newRow("closed") << "Нет" << true;
    QTest::newRow("small first letter") << "нет" << false;
    QTest::newRow("trailing blank") << "Нет " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("active") << "Да" << false;
}

void EventGridTest::greyRows() {
    QFETCH(QString, flag);
    QFETCH(bool, grey);
    // The second row has an empty flag and must stay plain next to a grey one, which shows that
    // the colour is taken from each row's own flag and covers all its columns, yet neither the
    // neighbour nor the header.
    Show({{"1", "", "", "", "A", "01.04.2025", Text(flag)}, {"1", "", "", "", "B", "", ""}});
    for (int c = 0; c < EventColumnCount; ++c) {
        const QVariant background = Cell(1, c).data(Qt::BackgroundRole);
        QCOMPARE(background.isValid(), grey);
        if (grey) {
            QCOMPARE(background.value<QColor>(), QColor(239, 239, 239));
        }
        QVERIFY(!Cell(2, c).data(Qt::BackgroundRole).isValid());
    }
    QVERIFY(!grid_->model()->headerData(ColActive, Qt::Horizontal, Qt::BackgroundRole).isValid());
}

// The next date is guarded in two places: its cell lacks the editable flag, so a typed key opens
// no editor, and the model's setData refuses the write and returns false. The cell text is read
// after each attempt to see that neither got through.
void EventGridTest::nextDateCannotBeTypedInto() {
    Show({{"1", "", "", "", "A", "01.04.2025", "Да"}});
    for (int c = 0; c < EventColumnCount; ++c) {
        QCOMPARE(Cell(1, c).flags().testFlag(Qt::ItemIsEditable), c != ColNextDate);
    }
    grid_->setCurrentIndex(Cell(1, ColNextDate));
    QTest::keyClicks(grid_.get(), "9");
    QVERIFY(grid_->viewport()->findChild<QLineEdit*>() == nullptr);
    QCOMPARE(CellText(ColNextDate, 1), "01.04.2025");
    QVERIFY(!grid_->model()->setData(Cell(1, ColNextDate), "02.04.2025"));
    QCOMPARE(CellText(ColNextDate, 1), "01.04.2025");
    QVERIFY(!DataChanged());
}

void EventGridTest::editorWrites_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("changed");
    QTest::newRow("day typed into an empty cell") << int(ColDay) << ""
                                                  << "5" << true;
    QTest::newRow("text emptied") << int(ColMonth) << "4"
                                  << "" << true;
    QTest::newRow("the same text again") << int(ColDay) << "5"
                                         << "5" << false;
}

// The rows have no name, so the end of the edit normalises nothing and the cell keeps exactly what
// was typed. The change mark depends on the text being different: "5" typed over "5" goes through
// the same editor and Enter but leaves DataChanged false.
void EventGridTest::editorWrites() {
    QFETCH(int, column);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(bool, changed);
    Row row = EmptyRow;
    row[static_cast<std::size_t>(column)] = Text(before);
    Show({row});
    Type(Cell(1, column), typed);
    QCOMPARE(CellText(column, 1), typed);
    QCOMPARE(DataChanged(), changed);
}

// Writes straight to the table are seen by the grid only once ShowTableChanges is called, and they
// do not raise the change mark; that is left to what the user edits. Three table rows are the
// header and two events.
void EventGridTest::programWritesAreNoUserChange() {
    Show({{"1", "", "", "", "A", "01.04.2025", "Да"}});
    Table().Cells(ColName, 1) = std::string("B"); // a literal trips a false GCC 12 -Wrestrict
    Table().SetRowCount(3);
    grid_->ShowTableChanges();
    QCOMPARE(Cell(1, ColName).data().toString(), "B");
    QCOMPARE(grid_->model()->rowCount(), 2);
    QVERIFY(!DataChanged());
}

void EventGridTest::endOfEdit_data() {
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Rows>("after");
    QTest::addColumn<QString>("error");
    const Row a = {"25", "", "", "", "A", "25.03.2025", "Да"};
    // With a name the row becomes an event: it gets the flag "Да", and day 18 gives 18.03.2025 as
    // its next date. That is earlier than A's 25.03.2025, so B is sorted above A.
    QTest::newRow("a name in a new row: flagged and moved up")
        << Rows{a, {"18", "", "", "", "", "", ""}} << 2 << int(ColName) << "B"
        << Rows{{"18", "", "", "", "B", "18.03.2025", "Да"}, a} << "";
    QTest::newRow("no name: nothing normalised") << Rows{a, EmptyRow} << 2 << int(ColDay) << "5"
                                                 << Rows{a, {"5", "", "", "", "", "", ""}} << "";
    // The flag is set before the dates are worked out. Day "x" stops that second step, so the row
    // keeps "Да" with an empty next date, stays in its place and leads to one report.
    QTest::newRow("normalisation fails: the flag stays")
        << Rows{a, {"x", "", "", "", "", "", ""}} << 2 << int(ColName) << "B"
        << Rows{a, {"x", "", "", "", "B", "", "Да"}} << "«x» — не целое число";
}

void EventGridTest::endOfEdit() {
    QFETCH(Rows, rows);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(Rows, after);
    QFETCH(QString, error);
    Show(rows);
    Type(Cell(row, column), typed);
    CheckRows(after);
    // Holds for all three cases, the failed normalisation included: the typed text is in the table
    // by then, so there is something to save.
    QVERIFY(DataChanged());
    CheckReports(error);
    // The current cell stays with the typed text wherever its row went.
    QCOMPARE(grid_->currentIndex().data().toString(), typed);
}

// Ending an edit by choosing another cell sets two things against each other: the choice names a
// position, and the reordering that follows changes what stands there. The grid has to settle it
// in favour of the event.
void EventGridTest::endOfEditByMovingKeepsTheChosenEvent() {
    const Row a = {"25", "", "", "", "A", "25.03.2025", "Да"};
    Show({a, {"18", "", "", "", "", "", ""}});
    grid_->setCurrentIndex(Cell(2, ColName));
    grid_->edit(Cell(2, ColName));
    auto* editor = grid_->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    QTest::keyClicks(editor, "B");
    // Leaving the editor for A's day cell ends the edit; B moves above A.
    grid_->setCurrentIndex(Cell(1, ColDay));
    Settle();
    CheckRows(Rows{{"18", "", "", "", "B", "18.03.2025", "Да"}, a});
    // The cell asked for was in table row 1, but the event chosen was A, which stands in row 2
    // once B has moved above it. The text "25" confirms it, as B's day is "18".
    QCOMPARE(grid_->currentIndex(), Cell(2, ColDay));
    QCOMPARE(grid_->currentIndex().data().toString(), "25");
}

// The ways out of an open name editor that endOfEditEveryWay plays through. They reach the grid by
// different routes, such as a key in the editor, a click in the viewport or a loss of focus, yet
// must all leave the same table.
enum class EditEnd { Return, Tab, ShiftTab, CtrlTab, ClickElsewhere, Chooser, WindowLosesFocus };
Q_DECLARE_METATYPE(EditEnd)

void EventGridTest::endOfEditEveryWay_data() {
    QTest::addColumn<EditEnd>("end");
    QTest::addColumn<int>("row"); // the current cell afterwards, with its event
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("held");
    // Adds two data rows for each way of ending, one starting from an empty row and one from a
    // held row. The expected current cell is the same for both, since both end as the same event
    // B.
    const auto add = [](const char* name, EditEnd end, int row, int column) {
        QTest::newRow(name) << end << row << column << false;
        // The empty row of a first start, flagged and held at "01.01.1900"; its name pasted.
        QTest::addRow("%s, a held row named by pasting", name) << end << row << column << true;
    };
    // B's row moves above A's.
    add("Return", EditEnd::Return, 1, ColName);
    // Tab goes on to the next date, which cannot be edited, so no editor opens there; Shift+Tab
    // goes back to the lead days, where one does.
    add("Tab", EditEnd::Tab, 1, ColNextDate);
    add("Shift+Tab, to the cell before", EditEnd::ShiftTab, 1, ColLeadDays);
    add("Ctrl+Tab, which leaves the grid", EditEnd::CtrlTab, 1, ColName);
    add("a click on A's row", EditEnd::ClickElsewhere, 2, ColDay);
    add("a click on the row's flag: the chooser", EditEnd::Chooser, 1, ColActive);
    add("the window loses the focus", EditEnd::WindowLosesFocus, 1, ColName);
}

// A new row typed from the keyboard, cell by cell with Tab as a user fills it in: however the
// editor of its name closes, the row is flagged, gets its next date and is put in order.
void EventGridTest::endOfEditEveryWay() {
    QFETCH(EditEnd, end);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, held);
    const Row a = {"25", "", "", "", "A", "25.03.2025", "Да"};
    // The held row already has a flag and a date before it is named, so the grid may not take
    // those as a sign that it is finished: 01.01.1900 still has to become 18.03.2025.
    Show({a, held ? Row{"", "", "", "", "", "01.01.1900", "Да"} : EmptyRow});
    grid_->setCurrentIndex(Cell(2, ColDay));
    grid_->edit(Cell(2, ColDay));
    TypeIntoEditor("18");
    // Four Tabs lead from the day over month, year and lead days to the name. Each ends an edit in
    // a row without a name, which must leave the row where it is. The loop's own `column` hides
    // the fetched one, which applies again after the loop.
    for (int column = ColDay; column < ColName; ++column) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle();
    }
    QCOMPARE(grid_->currentIndex(), Cell(2, ColName));
    if (held) {
        QApplication::clipboard()->setText("B");
        // Pasting changes the text without a key press for the letter, so the edit must be noticed
        // by its result and not by the characters typed.
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    } else {
        TypeIntoEditor("B");
    }
    QWidget* editor = QApplication::focusWidget();
    // Stands before the switch because a jump to a case label may not skip its construction. It is
    // shown in one case only and lives to the end of the test, so the focus stays away from the
    // grid during the checks.
    QWidget other;
    switch (end) {
    case EditEnd::Return:
        QTest::keyClick(editor, Qt::Key_Return);
        break;
    case EditEnd::Tab:
        QTest::keyClick(editor, Qt::Key_Tab);
        break;
    case EditEnd::ShiftTab:
        // Shift+Tab reaches a widget as the key Backtab, not as Tab with a modifier, so it has to
        // be sent that way.
        QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case EditEnd::CtrlTab:
        QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
        break;
    case EditEnd::ClickElsewhere:
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {},
                          grid_->visualRect(Cell(1, ColDay)).center());
        break;
    case EditEnd::Chooser:
        // The position is taken while B is still in row 2. The click first ends the edit, which
        // moves B to row 1, and the chooser it opens has to end up over the flag there.
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {},
                          grid_->visualRect(Cell(2, ColActive)).center());
        break;
    case EditEnd::WindowLosesFocus:
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        break;
    }
    Settle();
    CheckRows({{"18", "", "", "", "B", "18.03.2025", "Да"}, a});
    QVERIFY(DataChanged());
    CheckReports({});
    QCOMPARE(grid_->currentIndex(), Cell(row, column));
    // The chooser the click opened, or the editor Shift+Tab opened, went with the row.
    QCOMPARE(Chooser()->isVisible(), end == EditEnd::Chooser);
    QCOMPARE(grid_->indexWidget(Cell(row, column)) != nullptr, end == EditEnd::ShiftTab);
    if (end == EditEnd::Chooser) {
        QCOMPARE(Chooser()->geometry(), grid_->visualRect(Cell(row, column)));
        // Shows that the chooser works on the row it now stands over: "Н" must close B in row 1
        // and leave A alone. Closing B this way does not sort the rows again, so the current cell
        // stays too.
        TypeLetter(Chooser(), "Н");
        CheckRows({{"18", "", "", "", "B", "18.03.2025", "Нет"}, a});
        QCOMPARE(grid_->currentIndex(), Cell(row, column));
    }
}

void EventGridTest::chooserCommitsAChoice_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("letter"); // empty: the item is clicked in the chooser's list
    QTest::addColumn<QString>("after");
    QTest::newRow("closed reopened") << 2 << "Нет"
                                     << "Д"
                                     << "Да";
    QTest::newRow("active closed") << 2 << "Да"
                                   << "Н"
                                   << "Нет";
    QTest::newRow("a small letter chooses too") << 2 << "Да"
                                                << "н"
                                                << "Нет";
    QTest::newRow("empty gets its item") << 2 << ""
                                         << "Д"
                                         << "Да";
    QTest::newRow("in the first row") << 1 << "Да"
                                      << "Н"
                                      << "Нет";
    QTest::newRow("clicked in its list") << 2 << "Да"
                                         << ""
                                         << "Нет";
    QTest::newRow("clicked in its list in the first row") << 1 << "Нет"
                                                          << ""
                                                          << "Да";
}

void EventGridTest::chooserCommitsAChoice() {
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(QString, letter);
    QFETCH(QString, after);
    Rows rows = {{"1", "", "", "", "A", "01.04.2025", "Да"}, {"2", "", "", "", "B", "", "Да"}};
    // Only the row under test gets the flag from the data. B has no next date in either case, so a
    // normalisation set off by the choice would show up as a date in its empty cell.
    rows[static_cast<std::size_t>(row - 1)][ColActive] = Text(before);
    Show(rows);
    const QModelIndex flag = Cell(row, ColActive);
    grid_->setCurrentIndex(flag);
    QComboBox* chooser = Chooser();
    QVERIFY(chooser->isVisible());
    QVERIFY(chooser->hasFocus());
    QCOMPARE(chooser->parentWidget(), grid_->viewport());
    QCOMPARE(chooser->geometry(), grid_->visualRect(flag));
    // With an empty flag the chooser must have nothing selected. Showing its first item instead
    // would display a "Да" that the table does not hold.
    QCOMPARE(chooser->currentText(), before);

    if (!letter.isEmpty()) {
        TypeLetter(chooser, letter);
    } else {
        // The first click opens the list.
        QTest::mouseClick(chooser, Qt::LeftButton);
        QAbstractItemView* list = chooser->view();
        QTRY_VERIFY(list->isVisible());
        QVERIFY(chooser->isVisible());
        // The item's rectangle is cut down to the visible part of the list, so the centre clicked
        // below lies inside the viewport even when the item is only partly in view.
        const QRect item = list->visualRect(list->model()->index(chooser->findText(after), 0))
                               .intersected(list->viewport()->rect());
        // The list takes no click as quick as the second of a double click; its timer for that
        // may run late.
        QTest::qWait(2 * QApplication::doubleClickInterval());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    }
    QCOMPARE(CellText(ColActive, row), after);
    QVERIFY(chooser->isHidden());
    QVERIFY(grid_->hasFocus());
    // The current cell stays where the choice was made.
    QCOMPARE(grid_->currentIndex(), flag);
    QCOMPARE(flag.data(Qt::BackgroundRole).isValid(), after == "Нет");
    QCOMPARE(CellText(ColNextDate, 2), ""); // not normalised
    // A choice made here is stored and recolours the row, but unlike text typed into a cell it
    // does not raise the change mark. Closing through the menu does, as menuOperations_data shows.
    QVERIFY(!DataChanged());
}

void EventGridTest::chooserLeavesTheFlagToMovingKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    const int none = Qt::NoModifier;
    // All start from the flag of the second of three rows. The rows fit on one page, so PageUp and
    // PageDown reach the first and the last; Home goes to the day in the same row, and End stays,
    // the flag being the last column.
    QTest::newRow("Up") << int(Qt::Key_Up) << none << 1 << int(ColActive);
    QTest::newRow("Down") << int(Qt::Key_Down) << none << 3 << int(ColActive);
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << none << 1 << int(ColActive);
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << none << 3 << int(ColActive);
    QTest::newRow("Home") << int(Qt::Key_Home) << none << 2 << int(ColDay);
    QTest::newRow("End") << int(Qt::Key_End) << none << 2 << int(ColActive);
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << 1 << int(ColDay);
}

// The keys that move between cells do so on a flag cell too; the flag stays as it was.
void EventGridTest::chooserLeavesTheFlagToMovingKeys() {
    // A combo box with the focus would itself use these keys to step through its items. Here they
    // have to pass to the grid, or moving along the flag column would rewrite the flags on the
    // way.
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, row);
    QFETCH(int, column);
    const Rows rows = {{"1", "", "", "", "A", "01.04.2025", "Да"},
                       {"2", "", "", "", "B", "02.04.2025", "Нет"},
                       {"3", "", "", "", "C", "03.04.2025", "Нет"}};
    Show(rows);
    grid_->setCurrentIndex(Cell(2, ColActive));
    QVERIFY(Chooser()->hasFocus());
    QTest::keyClick(Chooser(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    Settle();
    CheckRows(rows);
    QCOMPARE(grid_->currentIndex(), Cell(row, column));
    // A flag cell moved to gets the chooser, with its own flag.
    QCOMPARE(Chooser()->isVisible(), column == ColActive);
    if (column == ColActive) {
        // A has "Да" and the other two "Нет", so going Up from B shows whether the chooser loads
        // the flag of the new row or keeps the old one.
        QCOMPARE(Chooser()->currentText(), CellText(ColActive, row));
    }
    QVERIFY(!DataChanged());
}

// Down on the last row's flag cell, where Ctrl+End lands, appends a row as elsewhere.
void EventGridTest::downFromTheLastFlagAppendsARow() {
    const Rows rows = {{"1", "", "", "", "A", "01.04.2025", "Нет"}};
    Show(rows);
    // Ctrl+End is sent to the grid, but the flag cell it lands on hands the focus to the chooser.
    // The following Down therefore goes to the chooser and must still find its way to the grid.
    // The row it appends is fully empty, without a flag.
    QTest::keyClick(grid_.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid_->currentIndex(), Cell(1, ColActive));
    QVERIFY(Chooser()->hasFocus());
    QTest::keyClick(Chooser(), Qt::Key_Down);
    Settle();
    CheckRows({rows[0], EmptyRow});
    QCOMPARE(grid_->currentIndex(), Cell(2, ColActive));
}

// The first two texts match no item of the chooser, so leaving it must not replace them with one.
// The third matches, and must be left alone just the same.
void EventGridTest::chooserLeftWithoutChoice_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("empty") << "";
    QTest::newRow("no item") << "нет";
    QTest::newRow("an item") << "Нет";
}

void EventGridTest::chooserLeftWithoutChoice() {
    QFETCH(QString, before);
    Show({{"1", "", "", "", "A", "", Text(before)}});
    grid_->setCurrentIndex(Cell(1, ColActive));
    QVERIFY(Chooser()->isVisible());
    // Focus moving back to the grid is a real departure and hides the chooser. When the whole
    // window loses the focus the chooser stays, as chooserStaysWhileTheWindowIsAway checks.
    grid_->setFocus();
    QVERIFY(Chooser()->isHidden());
    QCOMPARE(CellText(ColActive, 1), before);
    QVERIFY(!DataChanged());
}

void EventGridTest::chooserStaysWhileTheWindowIsAway() {
    Show({{"1", "", "", "", "A", "", "Нет"}});
    grid_->setCurrentIndex(Cell(1, ColActive));
    QVERIFY(Chooser()->hasFocus());
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(Chooser()->isVisible());
    grid_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(grid_.get()));
    // Nothing sets the focus by hand here: it has to return to the chooser with the window, and
    // the chooser must still write to its cell, as the letter typed next shows.
    QVERIFY(Chooser()->hasFocus());
    TypeLetter(Chooser(), "Д");
    QCOMPARE(CellText(ColActive, 1), "Да");
}

void EventGridTest::chooserHiddenForOtherColumns_data() {
    QTest::addColumn<int>("column");
    for (int c = 0; c < ColActive; ++c) {
        QTest::addRow("column %d", c) << c;
    }
}

void EventGridTest::chooserHiddenForOtherColumns() {
    QFETCH(int, column);
    Show({{"1", "", "", "", "A", "01.04.2025", "Нет"}});
    grid_->setCurrentIndex(Cell(1, ColActive));
    QVERIFY(Chooser()->isVisible());
    // A key the chooser does not take moves the grid's current cell away from under it.
    grid_->setCurrentIndex(Cell(1, column));
    QVERIFY(Chooser()->isHidden());
    QCOMPARE(CellText(ColActive, 1), "Нет");
}

void EventGridTest::chooserFollowsScrolling() {
    // Thirty rows do not fit into the 200 pixels that Show gives the grid, so the scroll bar has
    // room to move. The flag is in the second row so that it is still in view after one step.
    Show(Rows(30, {"1", "", "", "", "A", "01.04.2025", "Да"}));
    const QModelIndex flag = Cell(2, ColActive);
    grid_->setCurrentIndex(flag);
    grid_->verticalScrollBar()->setValue(1);
    QCOMPARE(Chooser()->geometry(), grid_->visualRect(flag));
    // Narrowing the name column shifts the flag column sideways without any scrolling, so the
    // chooser has to follow changes of column width as well.
    grid_->horizontalHeader()->resizeSection(ColName, 100);
    QCOMPARE(Chooser()->geometry(), grid_->visualRect(flag));
}

void EventGridTest::downInLastRow_data() {
    QTest::addColumn<Row>("last");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("appended");
    // Whether Down appends depends on the last row and on the column: an empty row is not followed
    // by another, and the next-date column appends nothing even below a named event.
    QTest::newRow("empty row") << EmptyRow << int(ColDay) << false;
    QTest::newRow("a name") << Row{"", "", "", "", "A", "", ""} << int(ColDay) << true;
    QTest::newRow("in the next-date column")
        << Row{"", "", "", "", "A", "01.04.2025", "Да"} << int(ColNextDate) << false;
}

void EventGridTest::downInLastRow() {
    QFETCH(Row, last);
    QFETCH(int, column);
    QFETCH(bool, appended);
    // The first Down only moves from row 1 to row 2. The second, pressed in the last row, may
    // append: the table then grows from 3 to 4 rows with the header, the model shows 3, and the
    // current cell goes to the new row in the same column.
    Show({{"1", "", "", "", "A", "01.04.2025", "Да"}, last});
    grid_->setCurrentIndex(Cell(1, column));
    QTest::keyClick(grid_.get(), Qt::Key_Down);
    QCOMPARE(Table().RowCount(), 3); // not from a row above the last
    QTest::keyClick(grid_.get(), Qt::Key_Down);
    QCOMPARE(Table().RowCount(), appended ? 4 : 3);
    QCOMPARE(grid_->model()->rowCount(), Table().RowCount() - 1);
    QCOMPARE(grid_->currentIndex(), Cell(appended ? 3 : 2, column));
    // An appended empty row is not yet something the user has changed, so it does not raise the
    // mark by itself.
    QVERIFY(!DataChanged());
}

void EventGridTest::downCountsTextStillInTheEditor() {
    Show({{"20", "", "", "", "", "", ""}});
    grid_->setCurrentIndex(Cell(1, ColName));
    grid_->edit(Cell(1, ColName));
    auto* editor = grid_->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    QTest::keyClicks(editor, "A");
    // The key goes to the editor, while the name "A" is not in the table yet. The text has to be
    // stored before the grid decides whether the last row is empty, or no row would be appended.
    QTest::keyClick(editor, Qt::Key_Down);
    Settle();
    // The edit ended on the way down, so the named row was normalised below the new empty one;
    // the current cell went with the new row.
    CheckRows(
        {{"", "", "", "", "", "01.01.1900", "Да"}, {"20", "", "", "", "A", "20.03.2025", "Да"}});
    QCOMPARE(grid_->currentIndex(), Cell(1, ColName));
    QVERIFY(DataChanged());
}

void EventGridTest::menuStates_data() {
    QTest::addColumn<Row>("row");
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("reopen");
    QTest::newRow("closed") << Row{"5", "", "", "", "A", "01.03.2025", "Нет"} << false << false
                            << true;
    QTest::newRow("monthly") << Row{"5", "", "", "", "A", "05.04.2025", "Да"} << true << true
                             << false;
}

void EventGridTest::menuStates() {
    QFETCH(Row, row);
    QFETCH(bool, done);
    QFETCH(bool, close);
    QFETCH(bool, reopen);
    // The row under test is the second one, below an empty row, so the states can only come out
    // right if they are taken from the current row.
    Show({EmptyRow, row});
    grid_->setCurrentIndex(Cell(2, ColName));
    auto* menu = grid_->findChild<QMenu*>("PopupMenu1");
    QVERIFY(menu != nullptr);
    // The items are switched when the menu is about to open. Sending the signal by hand does that
    // without putting up a popup, which would take over the mouse and keyboard.
    emit menu->aboutToShow();
    // An item that is not found counts as not enabled. The object names themselves are pinned by
    // menuItemsInTheirOrder.
    const auto enabled = [&](const char* name) {
        auto* item = grid_->findChild<QAction*>(name);
        return item != nullptr && item->isEnabled();
    };
    QCOMPARE(enabled("MenuItem2"), done);
    QCOMPARE(enabled("MenuItem5"), close);
    QCOMPARE(enabled("MenuItem6"), reopen);
    QVERIFY(enabled("MenuItem10"));
    QVERIFY(enabled("MenuItem7"));
    QVERIFY(enabled("MenuItem1"));
}

void EventGridTest::withoutACurrentRowTheMenuOffersOnlyANewEventTheCalendarsAndTheSync() {
    Show({{"5", "", "", "", "A", "05.04.2025", "Да"}});
    // An invalid index takes the current cell away although the table still has an event. What
    // needs a row must then be off, while what works without one stays on.
    grid_->setCurrentIndex(QModelIndex());
    auto* menu = grid_->findChild<QMenu*>("PopupMenu1");
    QVERIFY(menu != nullptr);
    emit menu->aboutToShow();
    const auto enabled = [&](const char* name) {
        auto* item = grid_->findChild<QAction*>(name);
        return item != nullptr && item->isEnabled();
    };
    for (const char* name :
         {"MenuItem10", "ImportItem", "ExportItem", "SyncNowItem", "SyncSettingsItem"}) {
        QVERIFY2(enabled(name), name);
    }
    for (const char* name : {"MenuItem7", "MenuItem2", "MenuItem5", "MenuItem6", "MenuItem1"}) {
        QVERIFY2(!enabled(name), name);
    }
}

// The row operations, then the calendars and the sync, each below a separator of their own.
void EventGridTest::menuItemsInTheirOrder() {
    Show({{"5", "", "", "", "A", "05.04.2025", "Да"}});
    auto* menu = grid_->findChild<QMenu*>("PopupMenu1");
    QVERIFY(menu != nullptr);
    QStringList items;
    for (const QAction* item : menu->actions()) {
        // Name and text are joined into one string and separators become "-", so a single
        // comparison covers the order, the grouping, the object names the other tests search by
        // and the captions.
        items << (item->isSeparator() ? "-" : item->objectName() + " " + item->text());
    }
    QCOMPARE(items,
             QStringList({"MenuItem10 Новое событие", "-",
                          "MenuItem7 Изменить дату следующего запуска", "-", "MenuItem2 Выполнено",
                          "MenuItem5 Закрыть", "MenuItem6 В работу", "-", "MenuItem1 Удалить", "-",
                          "ImportItem Импорт событий…", "ExportItem Экспорт событий…", "-",
                          "SyncNowItem Синхронизировать", "SyncSettingsItem Синхронизация…"}));
}

// The import puts the table in order; the current cell goes with its event, as after an edit.
void EventGridTest::importKeepsTheCurrentCellWithItsEvent() {
    Show({{"20", "3", "2025", "0", "A", "20.03.2025", "Да"},
          {"25", "3", "2025", "0", "B", "25.03.2025", "Да"}});
    // The path the screen hands over when the program asks for a file to import. The start date
    // 20250322 becomes day 22, month 3, year 2025 with 0 lead days, and as its next date lies
    // between those of A and B, the event is put between them.
    screen_->importFile =
        folder_->Write("calendar.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//RU\r\n"
                                       "BEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:20250322\r\n"
                                       "SUMMARY:C\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    grid_->setCurrentIndex(Cell(2, ColName));
    auto* item = grid_->findChild<QAction*>("ImportItem");
    QVERIFY(item != nullptr);
    item->trigger();
    CheckRows({{"20", "3", "2025", "0", "A", "20.03.2025", "Да"},
               {"22", "3", "2025", "0", "C", "22.03.2025", "Да"},
               {"25", "3", "2025", "0", "B", "25.03.2025", "Да"}});
    QCOMPARE(grid_->model()->rowCount(), 3);
    // B was in row 2 and is pushed to row 3 by the imported event. A current cell that kept its
    // position would now be on C.
    QCOMPARE(grid_->currentIndex().row() + 1, 3);
    QCOMPARE(grid_->currentIndex().column(), int(ColName));
    QCOMPARE(screen_->messages.size(), std::size_t{1});
    CheckReports({});
}

void EventGridTest::menuOperations_data() {
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("item");
    QTest::addColumn<Rows>("after");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("error");
    // The table row of the current cell afterwards: a chosen date takes it along with its event.
    QTest::addColumn<int>("currentAfter");
    const Row a = {"20", "", "", "", "A", "20.03.2025", "Да"};
    const Row b = {"25", "", "", "", "B", "25.03.2025", "Да"};
    // The new row goes in at the current position and pushes B down, so the current cell keeps its
    // row number and is on the empty row.
    QTest::newRow("new event") << Rows{a, b} << 2 << "MenuItem10" << Rows{a, EmptyRow, b} << false
                               << "" << 2;
    // The chosen 01.05.2025 is later than B's 25.03.2025, so A moves below B and the current cell
    // goes with it to row 2. Setting the date does not raise the change mark.
    QTest::newRow("next date") << Rows{a, b} << 1 << "MenuItem7"
                               << Rows{b, {"20", "", "", "", "A", "01.05.2025", "Да"}} << false
                               << "" << 2;
    QTest::newRow("done") << Rows{{"15", "", "", "", "A", "15.03.2025", "Да"}} << 1 << "MenuItem2"
                          << Rows{{"15", "", "", "", "A", "15.04.2025", "Да"}} << true << "" << 1;
    QTest::newRow("done on a day that is no number")
        << Rows{{"x", "", "", "", "A", "15.03.2025", "Да"}} << 1 << "MenuItem2"
        << Rows{{"x", "", "", "", "A", "15.03.2025", "Да"}} << false
        << "Строка 1, «День»: «x» — не целое число" << 1;
    // Closing sets the next date to today, 15.03.2025. That is earlier than B's date, yet A goes
    // below B, since closed rows come after active ones. The current cell keeps its position here
    // and ends up on B.
    QTest::newRow("close") << Rows{a, b} << 1 << "MenuItem5"
                           << Rows{b, {"20", "", "", "", "A", "15.03.2025", "Нет"}} << true << ""
                           << 1;
    // Day 10 is already past on 15.03.2025, so reopening C gives 10.04.2025, which still sorts
    // after B.
    QTest::newRow("reopen") << Rows{b, {"10", "", "", "", "C", "01.03.2025", "Нет"}} << 2
                            << "MenuItem6" << Rows{b, {"10", "", "", "", "C", "10.04.2025", "Да"}}
                            << true << "" << 2;
    QTest::newRow("delete") << Rows{a, b} << 1 << "MenuItem1" << Rows{b} << true << "" << 1;
}

void EventGridTest::menuOperations() {
    QFETCH(Rows, rows);
    QFETCH(int, row);
    QFETCH(QString, item);
    QFETCH(Rows, after);
    QFETCH(bool, changed);
    QFETCH(QString, error);
    QFETCH(int, currentAfter);
    Show(rows);
    grid_->setCurrentIndex(Cell(row, ColName));
    auto* action = grid_->findChild<QAction*>(item);
    QVERIFY(action != nullptr);
    // The action is triggered directly, without opening the menu, so the enabled states set on
    // opening are not brought up to date beforehand.
    action->trigger();
    CheckRows(after);
    QCOMPARE(grid_->model()->rowCount(), static_cast<int>(after.size()));
    QCOMPARE(DataChanged(), changed);
    CheckReports(error);
    const QModelIndex current = grid_->currentIndex();
    // Also asked after a deletion: the current cell must land on a remaining row, or the next menu
    // operation would have nothing to work on.
    QVERIFY(current.isValid());
    QCOMPARE(current.row(), currentAfter - 1);
}

void EventGridTest::doubleClick_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<Rows>("after");
    // The table row of the current cell afterwards: a picked date takes it along with its event.
    QTest::addColumn<int>("currentAfter");
    const Row a = {"", "", "2025", "", "A", "20.03.2025", "Да"};
    const Row b = {"", "", "2025", "", "B", "25.03.2025", "Да"};
    // The picked date is later than both, so the event goes to the end: A changes places with B,
    // while in the next case B is last already and stays there. Either way the current cell ends
    // in row 2.
    QTest::newRow("first row") << 1 << int(ColNextDate)
                               << Rows{b, {"", "", "2025", "", "A", "01.05.2025", "Да"}} << 2;
    QTest::newRow("second row") << 2 << int(ColNextDate)
                                << Rows{a, {"", "", "2025", "", "B", "01.05.2025", "Да"}} << 2;
    QTest::newRow("another column") << 1 << int(ColYear) << Rows{a, b} << 1;
}

void EventGridTest::doubleClick() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(Rows, after);
    QFETCH(int, currentAfter);
    Show({{"", "", "2025", "", "A", "20.03.2025", "Да"},
          {"", "", "2025", "", "B", "25.03.2025", "Да"}});
    // As the double-click's first press does.
    grid_->setCurrentIndex(Cell(row, column));
    const QPoint centre = grid_->visualRect(Cell(row, column)).center();
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, centre);
    CheckRows(after);
    QCOMPARE(grid_->currentIndex().row() + 1, currentAfter);
    QCOMPARE(grid_->currentIndex().column(), column);
    const std::vector<Date>& pickedFrom = screen_->datesOffered;
    if (column == ColNextDate) {
        QCOMPARE(pickedFrom.size(), std::size_t{1});
        // The date offered as the starting point has to be that of the row clicked, 20.03.2025 for
        // A and 25.03.2025 for B, and not today's. A double click in another column must offer no
        // date at all.
        QVERIFY(pickedFrom[0] == (row == 1 ? Ymd(2025, 3, 20) : Ymd(2025, 3, 25)));
    } else {
        QVERIFY(pickedFrom.empty());
    }
    QVERIFY(!DataChanged());
    CheckReports({});
}

// Supplies main with a QApplication, which widgets need, and runs the private slots. The moc
// include after it is required because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(EventGridTest)
#include "event_grid_test.moc"
