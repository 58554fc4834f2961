// The event grid driven as the user drives it: keys, clicks, the chooser and the context menu.
#include "common/errors.h"
#include "events/table_builder.h"
#include "ui/event_grid.h"

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace ternak;
using namespace ternak::testing;
using ternak::ui::EventGrid;

namespace {

using Rows = std::vector<Row>;

// Rows are written in column order: day, month, year, lead days, name, next date, active flag. The
// tests rely on this order when they index a Row with a Col constant.
const Row EmptyRow = {"", "", "", "", "", "", ""};

std::string Text(const QString& text) {
    return text.toStdString();
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Joins cells with ";" and rows with " | ", so an empty row reads ";;;;;;" in a failure message
// and a blank cell can be told from an empty one by its width.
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

// QtTest passes Row and Rows through QVariant in addColumn and QFETCH, which needs them known as
// metatypes. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Row)
Q_DECLARE_METATYPE(Rows)

class EventGridTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest finds this slot by its name and runs it after each test, and in a data-driven test
    // after each data row.
    void cleanup();

    void showsTheTableInTheDesign();
    void keepsWidthsTheUserSetWhenShownAnew();
    // A slot ending in _data is not a test itself: it fills the table from which the slot of the
    // same name is run, once per row.
    void greyRows_data();
    void greyRows();
    void nextDateCannotBeTypedInto();
    void editorWrites_data();
    void editorWrites();
    void programWritesAreNoUserChange();
    void endOfEdit_data();
    void endOfEdit();
    void endOfEditByMovingKeepsTheChosenEvent();
    void chooserCommitsAChoice_data();
    void chooserCommitsAChoice();
    void chooserLeftWithoutChoice_data();
    void chooserLeftWithoutChoice();
    void chooserHiddenForOtherColumns_data();
    void chooserHiddenForOtherColumns();
    void chooserFollowsScrolling();
    void downInLastRow_data();
    void downInLastRow();
    void downCountsTextStillInTheEditor();
    void menuStates_data();
    void menuStates();
    void menuOperations_data();
    void menuOperations();
    void doubleClick_data();
    void doubleClick();

private:
    // The message and the kind are taken out inside the callback, since the error arrives there as
    // a reference to the base type and a copy of that type would lose the derived one.
    struct Reported {
        std::string message;
        bool conversion;
    };

    // Shows a grid over the design header and these rows; today is 15.03.2025.
    void Show(const Rows& rows);
    // Takes the row first, counted as in the table, where the header is row 0 and the events start
    // at 1.
    QModelIndex Cell(int tableRow, int column) const;
    QComboBox* Chooser() const;
    // Opens the cell editor on the cell, replaces its text with `text` as typed and presses Enter.
    void Type(const QModelIndex& cell, const QString& text);
    Rows AllRows() const;
    // Lets the grid finish what it left to the event loop, such as the end of an edit.
    static void Settle();
    // Whether the event rows are these; says what they are when not.
    void CheckRows(const Rows& expected) const;
    // Reads the table itself, not the grid's model. The column comes first here, the reverse of
    // Cell().
    QString CellText(int column, int tableRow) const { return Q(table_.Cells(column, tableRow)); }
    int ReportedCount() const { return static_cast<int>(reported_.size()); }

    // The grid works on this object, so it is declared before grid_ and thereby destroyed after
    // it.
    EventTable table_;
    std::unique_ptr<EventGrid> grid_;
    // Counts emissions of eventsChangedByUser; the tests tell user edits from program writes by
    // this count.
    std::unique_ptr<QSignalSpy> userChanges_;
    std::vector<Reported> reported_;
    // The initial date of each call to the date chooser; empty means that the chooser was not
    // asked.
    std::vector<Date> pickedFrom_;
    Date pickAnswer_ = Ymd(2025, 5, 1);
};

// One fixture object serves the whole run, so leftovers would count in the next test. The lists
// are cleared after the grid is gone because its services write into them. The table needs no
// reset here, as Show() builds it anew.
void EventGridTest::cleanup() {
    userChanges_.reset();
    grid_.reset();
    reported_.clear();
    pickedFrom_.clear();
}

// Call it once per test: it overwrites the table in place, and a grid from an earlier call would
// still be working on it.
void EventGridTest::Show(const Rows& rows) {
    table_ = EventTable::Design();
    // The row count includes the header, so two events make a table of three rows.
    table_.SetRowCount(1 + static_cast<int>(rows.size()));
    for (int r = 1; r < table_.RowCount(); ++r) {
        for (int c = 0; c < EventColumnCount; ++c) {
            // The cells are filled before the grid exists, so no signal can come of it.
            table_.Cells(c, r) = rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)];
        }
    }
    EventGrid::Services services{
        [] { return ReferenceContext(); },
        [this](Date initial) {
            pickedFrom_.push_back(initial);
            return pickAnswer_;
        },
        [this](const Error& error) {
            reported_.push_back(
                {error.what(), dynamic_cast<const ConversionError*>(&error) != nullptr});
        },
    };
    grid_ = std::make_unique<EventGrid>(table_, services);
    // The spy is attached after construction, so the count starts at zero with the grid already
    // filled.
    userChanges_ = std::make_unique<QSignalSpy>(grid_.get(), &EventGrid::eventsChangedByUser);
    grid_->resize(640, 200);
    grid_->show();
    grid_->activateWindow();
    // Keyboard focus is only given inside an active window, and the chooser tests check
    // hasFocus(), so the wait must come before any key or focus step.
    QVERIFY(QTest::qWaitForWindowActive(grid_.get()));
}

QModelIndex EventGridTest::Cell(int tableRow, int column) const {
    // The model has no header row: table row 1 is model row 0.
    return grid_->model()->index(tableRow - 1, column);
}

QComboBox* EventGridTest::Chooser() const {
    return grid_->findChild<QComboBox*>("ComboBox1");
}

// Goes the whole way of a user edit, so it sets off what the grid does at the end of an edit as
// well as the write itself. The rows may be in another order afterwards, and an index taken before
// may show another event.
void EventGridTest::Type(const QModelIndex& cell, const QString& text) {
    grid_->setCurrentIndex(cell);
    grid_->edit(cell);
    // An item view creates its editors as children of the viewport, not of the view.
    auto* editor = grid_->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    // The old text is deleted by a key of its own, because typing an empty `text` sends no keys
    // and would leave the old text standing.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
}

void EventGridTest::Settle() {
    // Two rounds: an Enter commits through the loop, and the end of the edit queues the rest.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

// Leaves out the header but keeps empty rows, so a comparison also notices a row too many or too
// few.
Rows EventGridTest::AllRows() const {
    Rows rows;
    for (int r = 1; r < table_.RowCount(); ++r) {
        rows.push_back(RowAt(table_, r));
    }
    return rows;
}

void EventGridTest::CheckRows(const Rows& expected) const {
    const Rows actual = AllRows();
    // Cells are compared as exact strings, order of rows included: " " is not "".
    QVERIFY2(actual == expected,
             qPrintable(Describe(actual) + "  expected  " + Describe(expected)));
}

void EventGridTest::showsTheTableInTheDesign() {
    Show({EmptyRow, EmptyRow});
    QCOMPARE(grid_->objectName(), "StringGrid1");
    QCOMPARE(grid_->model()->rowCount(), 2);
    QVERIFY(grid_->verticalHeader()->isHidden());
    QVERIFY(grid_->showGrid());
    // In column order; the wide one, 267, is the name.
    const std::vector<int> widths = {37, 43, 35, 49, 267, 68, 52};
    for (int c = 0; c < EventColumnCount; ++c) {
        QCOMPARE(grid_->columnWidth(c), widths[static_cast<std::size_t>(c)]);
        QCOMPARE(grid_->model()->headerData(c, Qt::Horizontal).toString(),
                 Q(std::string(HeaderTexts[static_cast<std::size_t>(c)])));
    }
    QVERIFY(Chooser() != nullptr);
    QVERIFY(Chooser()->isHidden());
    // The order of the items matters to the chooser tests: Up from "Нет" must reach "Да", and Down
    // the other way.
    QCOMPARE(Chooser()->count(), 2);
    QCOMPARE(Chooser()->itemText(0), "Да");
    QCOMPARE(Chooser()->itemText(1), "Нет");
    // The chooser is laid exactly over the flag cell, so a row has to be as tall as the chooser
    // wants to be.
    QCOMPARE(grid_->rowHeight(0), Chooser()->sizeHint().height());
}

void EventGridTest::keepsWidthsTheUserSetWhenShownAnew() {
    Show({EmptyRow});
    grid_->horizontalHeader()->resizeSection(ColName, 120);
    // Four table rows are the header and three events. The width must stay at 120 instead of going
    // back to the 267 of the design.
    table_.SetRowCount(4);
    grid_->ShowTableChanges();
    QCOMPARE(grid_->model()->rowCount(), 3);
    QCOMPARE(grid_->columnWidth(ColName), 120);
}

// Only the exact text "Нет" makes a row grey; another case or a trailing blank does not.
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
    Show({{"1", "", "", "", "A", "01.04.2025", Text(flag)}, {"1", "", "", "", "B", "", ""}});
    for (int c = 0; c < EventColumnCount; ++c) {
        const QVariant background = Cell(1, c).data(Qt::BackgroundRole);
        // An invalid variant leaves the background to the view, which is how a row that is not
        // grey answers.
        QCOMPARE(background.isValid(), grey);
        if (grey) {
            QCOMPARE(background.value<QColor>(), QColor(239, 239, 239));
        }
        QVERIFY(!Cell(2, c).data(Qt::BackgroundRole).isValid());
    }
    QVERIFY(!grid_->model()->headerData(ColActive, Qt::Horizontal, Qt::BackgroundRole).isValid());
}

void EventGridTest::nextDateCannotBeTypedInto() {
    Show({{"1", "", "", "", "A", "01.04.2025", "Да"}});
    for (int c = 0; c < EventColumnCount; ++c) {
        QCOMPARE(Cell(1, c).flags().testFlag(Qt::ItemIsEditable), c != ColNextDate);
    }
    grid_->setCurrentIndex(Cell(1, ColNextDate));
    // On an editable cell a typed character would open an editor; here none may appear.
    QTest::keyClicks(grid_.get(), "9");
    QVERIFY(grid_->viewport()->findChild<QLineEdit*>() == nullptr);
    QCOMPARE(CellText(ColNextDate, 1), "01.04.2025");
    // The model refuses the write as well, so the column is protected even from code that passes
    // by the editor.
    QVERIFY(!grid_->model()->setData(Cell(1, ColNextDate), "02.04.2025"));
    QCOMPARE(CellText(ColNextDate, 1), "01.04.2025");
    QCOMPARE(userChanges_->count(), 0);
}

void EventGridTest::editorWrites_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("changes");
    QTest::newRow("day typed into an empty cell") << int(ColDay) << ""
                                                  << "5" << 1;
    QTest::newRow("lead days replaced") << int(ColLeadDays) << "3"
                                        << "7" << 1;
    QTest::newRow("text emptied") << int(ColMonth) << "4"
                                  << "" << 1;
    // Committing an unchanged text must not be reported, or merely opening and leaving a cell
    // would count as a change.
    QTest::newRow("the same text again") << int(ColDay) << "5"
                                         << "5" << 0;
}

void EventGridTest::editorWrites() {
    QFETCH(int, column);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(int, changes);
    // The row has no name, so the end of the edit normalises nothing and the cell can be looked up
    // in row 1 afterwards.
    Row row = EmptyRow;
    row[static_cast<std::size_t>(column)] = Text(before);
    Show({row});
    Type(Cell(1, column), typed);
    QCOMPARE(CellText(column, 1), typed);
    QCOMPARE(userChanges_->count(), changes);
}

void EventGridTest::programWritesAreNoUserChange() {
    Show({{"1", "", "", "", "A", "01.04.2025", "Да"}});
    table_.Cells(ColName, 1) = std::string("B"); // a literal trips a false GCC 12 -Wrestrict
    table_.SetRowCount(3);
    // The grid does not have to notice direct writes to the table; this call brings the model up
    // to date, here to two rows, without a user change.
    grid_->ShowTableChanges();
    QCOMPARE(Cell(1, ColName).data().toString(), "B");
    QCOMPARE(grid_->model()->rowCount(), 2);
    QCOMPARE(userChanges_->count(), 0);
}

// An edited row with a name and an empty flag gets "Да", then the table is normalised: next dates
// are worked out and rows sorted. With today at 15.03.2025, day 18 gives 18.03.2025, which goes
// above 25.03.2025. Without a name, or with a flag already there, dates and order stay as they
// are.
void EventGridTest::endOfEdit_data() {
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Rows>("after");
    QTest::addColumn<QString>("error");
    const Row a = {"25", "", "", "", "A", "25.03.2025", "Да"};
    QTest::newRow("a name in a new row: flagged and moved up")
        << Rows{a, {"18", "", "", "", "", "", ""}} << 2 << int(ColName) << "B"
        << Rows{{"18", "", "", "", "B", "18.03.2025", "Да"}, a} << "";
    QTest::newRow("a name of blanks counts")
        << Rows{a, {"18", "", "", "", "", "", ""}} << 2 << int(ColName) << " "
        << Rows{{"18", "", "", "", " ", "18.03.2025", "Да"}, a} << "";
    QTest::newRow("a named row edited elsewhere is flagged too")
        << Rows{a, {"", "", "", "", "B", "", ""}} << 2 << int(ColDay) << "18"
        << Rows{{"18", "", "", "", "B", "18.03.2025", "Да"}, a} << "";
    QTest::newRow("no name: nothing normalised") << Rows{a, EmptyRow} << 2 << int(ColDay) << "5"
                                                 << Rows{a, {"5", "", "", "", "", "", ""}} << "";
    QTest::newRow("a flag already there: nothing normalised")
        << Rows{a, {"18", "", "", "", "", "", "Нет"}} << 2 << int(ColName) << "B"
        << Rows{a, {"18", "", "", "", "B", "", "Нет"}} << "";
    // The flag is written before the dates are worked out, so it remains when the day "x" cannot
    // be converted. The date stays empty and the order unchanged.
    QTest::newRow("normalisation fails: the flag stays")
        << Rows{a, {"x", "", "", "", "", "", ""}} << 2 << int(ColName) << "B"
        << Rows{a, {"x", "", "", "", "B", "", "Да"}} << "\"x\"";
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
    // One edit is one change, even when it also sets the flag, fills in the date and moves the
    // row, and also when normalisation fails.
    QCOMPARE(userChanges_->count(), 1);
    if (error.isEmpty()) {
        QCOMPARE(ReportedCount(), 0);
    } else {
        // The count is checked first because the next lines read element 0.
        QCOMPARE(ReportedCount(), 1);
        QVERIFY(reported_[0].conversion);
        QVERIFY2(Q(reported_[0].message).contains(error), reported_[0].message.c_str());
    }
    // The current cell stays with the typed text wherever its row went.
    QCOMPARE(grid_->currentIndex().data().toString(), typed);
}

// Unlike an edit ended by Enter, the current cell must follow the event the user moved to, not the
// one edited: A goes from row 1 to row 2 and its day "25" stays current.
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
    QCOMPARE(grid_->currentIndex(), Cell(2, ColDay));
    QCOMPARE(grid_->currentIndex().data().toString(), "25");
}

void EventGridTest::chooserCommitsAChoice_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    QTest::newRow("closed reopened") << "Нет" << int(Qt::Key_Up) << "Да";
    QTest::newRow("active closed") << "Да" << int(Qt::Key_Down) << "Нет";
    // A text that is no item leaves the chooser without a selection, and Down then goes to the
    // first item.
    QTest::newRow("empty gets the first item") << "" << int(Qt::Key_Down) << "Да";
}

void EventGridTest::chooserCommitsAChoice() {
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, after);
    Show({{"1", "", "", "", "A", "01.04.2025", "Да"}, {"2", "", "", "", "B", "", Text(before)}});
    const QModelIndex flag = Cell(2, ColActive);
    // Making a flag cell current is enough to bring up the chooser and give it the focus.
    grid_->setCurrentIndex(flag);
    QComboBox* chooser = Chooser();
    QVERIFY(chooser->isVisible());
    QVERIFY(chooser->hasFocus());
    // visualRect() is in viewport coordinates, so the chooser must be a child of the viewport for
    // the geometries to match.
    QCOMPARE(chooser->parentWidget(), grid_->viewport());
    QCOMPARE(chooser->geometry(), grid_->visualRect(flag));
    QCOMPARE(chooser->currentText(), before);

    QTest::keyClick(chooser, Qt::Key(key));
    QCOMPARE(CellText(ColActive, 2), after);
    QVERIFY(chooser->isHidden());
    QVERIFY(grid_->hasFocus());
    QCOMPARE(flag.data(Qt::BackgroundRole).isValid(), after == "Нет");
    // Had the choice set off normalisation, day 2 would have given a next date here. A choice in
    // the chooser is not reported as a user change either, unlike typed text.
    QCOMPARE(CellText(ColNextDate, 2), ""); // not normalised
    QCOMPARE(userChanges_->count(), 0);
}

void EventGridTest::chooserLeftWithoutChoice_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("empty") << "";
    QTest::newRow("no item") << "нет";
    QTest::newRow("an item") << "Нет";
}

// Taking the focus away hides the chooser and writes nothing, even where the cell holds a text
// that is not among its items.
void EventGridTest::chooserLeftWithoutChoice() {
    QFETCH(QString, before);
    Show({{"1", "", "", "", "A", "", Text(before)}});
    grid_->setCurrentIndex(Cell(1, ColActive));
    QVERIFY(Chooser()->isVisible());
    grid_->setFocus();
    QVERIFY(Chooser()->isHidden());
    QCOMPARE(CellText(ColActive, 1), before);
    QCOMPARE(userChanges_->count(), 0);
}

void EventGridTest::chooserHiddenForOtherColumns_data() {
    QTest::addColumn<int>("column");
    // The flag is the last column, so this covers the other six.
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
    // Thirty rows do not fit into a grid 200 pixels high, so there is something to scroll.
    Show(Rows(30, {"1", "", "", "", "A", "01.04.2025", "Да"}));
    const QModelIndex flag = Cell(2, ColActive);
    grid_->setCurrentIndex(flag);
    grid_->verticalScrollBar()->setValue(1);
    QCOMPARE(Chooser()->geometry(), grid_->visualRect(flag));
    // Narrowing the name from 267 to 100 moves the flag column 167 pixels to the left, and the
    // chooser has to go with it.
    grid_->horizontalHeader()->resizeSection(ColName, 100);
    QCOMPARE(Chooser()->geometry(), grid_->visualRect(flag));
}

// Down in the last row appends a row if that row has text in some cell, where a blank or a lone
// next date is enough, but not from the next-date column.
void EventGridTest::downInLastRow_data() {
    QTest::addColumn<Row>("last");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("appended");
    QTest::newRow("empty row") << EmptyRow << int(ColDay) << false;
    QTest::newRow("a name") << Row{"", "", "", "", "A", "", ""} << int(ColDay) << true;
    QTest::newRow("a blank counts") << Row{"", "", " ", "", "", "", ""} << int(ColName) << true;
    QTest::newRow("only the next date")
        << Row{"", "", "", "", "", "01.01.1900", ""} << int(ColLeadDays) << true;
    QTest::newRow("in the next-date column")
        << Row{"", "", "", "", "A", "01.04.2025", "Да"} << int(ColNextDate) << false;
}

void EventGridTest::downInLastRow() {
    QFETCH(Row, last);
    QFETCH(int, column);
    QFETCH(bool, appended);
    Show({{"1", "", "", "", "A", "01.04.2025", "Да"}, last});
    // Starting one row above the last lets the first Down show that it only moves; the second is
    // the one that may append.
    grid_->setCurrentIndex(Cell(1, column));
    QTest::keyClick(grid_.get(), Qt::Key_Down);
    QCOMPARE(table_.RowCount(), 3); // not from a row above the last
    QTest::keyClick(grid_.get(), Qt::Key_Down);
    QCOMPARE(table_.RowCount(), appended ? 4 : 3);
    QCOMPARE(grid_->model()->rowCount(), table_.RowCount() - 1);
    // The current cell goes on into the new row in the same column, or stays in row 2 when none
    // was added.
    QCOMPARE(grid_->currentIndex(), Cell(appended ? 3 : 2, column));
    QCOMPARE(userChanges_->count(), 0);
}

void EventGridTest::downCountsTextStillInTheEditor() {
    Show({{"20", "", "", "", "", "", ""}});
    grid_->setCurrentIndex(Cell(1, ColName));
    grid_->edit(Cell(1, ColName));
    auto* editor = grid_->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    QTest::keyClicks(editor, "A");
    QTest::keyClick(editor, Qt::Key_Down);
    Settle();
    // The edit ended on the way down, so the named row was normalised below the new empty one;
    // the current cell went with the new row.
    CheckRows(
        {{"", "", "", "", "", "01.01.1900", "Да"}, {"20", "", "", "", "A", "20.03.2025", "Да"}});
    QCOMPARE(grid_->currentIndex(), Cell(1, ColName));
    // Only the typed name counts; appending the row adds no change of its own.
    QCOMPARE(userChanges_->count(), 1);
}

// A closed event can only be reopened. An active one can be closed, but can be marked done only if
// it has no full date: " 5 ", 3, 2025 rules it out, while a year of " " counts as none. An empty
// flag is treated as active.
void EventGridTest::menuStates_data() {
    QTest::addColumn<Row>("row");
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("reopen");
    QTest::newRow("closed") << Row{"5", "", "", "", "A", "01.03.2025", "Нет"} << false << false
                            << true;
    QTest::newRow("full date") << Row{" 5 ", "3", "2025", "", "A", "05.03.2025", "Да"} << false
                               << true << false;
    QTest::newRow("monthly") << Row{"5", "", "", "", "A", "05.04.2025", "Да"} << true << true
                             << false;
    QTest::newRow("a blank year") << Row{"5", "3", " ", "", "A", "05.03.2026", ""} << true << true
                                  << false;
}

void EventGridTest::menuStates() {
    QFETCH(Row, row);
    QFETCH(bool, done);
    QFETCH(bool, close);
    QFETCH(bool, reopen);
    // The empty first row makes sure that the states are taken from the current row.
    Show({EmptyRow, row});
    grid_->setCurrentIndex(Cell(2, ColName));
    auto* menu = grid_->findChild<QMenu*>("PopupMenu1");
    QVERIFY(menu != nullptr);
    // The item states are set when the menu is about to show; emitting the signal does this
    // without opening a popup.
    emit menu->aboutToShow();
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

void EventGridTest::menuOperations_data() {
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("item");
    QTest::addColumn<Rows>("after");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("error");
    const Row a = {"20", "", "", "", "A", "20.03.2025", "Да"};
    const Row b = {"25", "", "", "", "B", "25.03.2025", "Да"};
    // The new row goes in above the current one and is not normalised, or it would carry a date
    // and a flag.
    QTest::newRow("new event") << Rows{a, b} << 2 << "MenuItem10" << Rows{a, EmptyRow, b} << 0
                               << "";
    // The picked 01.05.2025 stays although the day says 20, and A sorts below B. Picking a date is
    // not reported as a user change.
    QTest::newRow("next date") << Rows{a, b} << 1 << "MenuItem7"
                               << Rows{b, {"20", "", "", "", "A", "01.05.2025", "Да"}} << 0 << "";
    // A monthly event due on 15.03.2025 moves on by a month to 15.04.2025.
    QTest::newRow("done") << Rows{{"15", "", "", "", "A", "15.03.2025", "Да"}} << 1 << "MenuItem2"
                          << Rows{{"15", "", "", "", "A", "15.04.2025", "Да"}} << 1 << "";
    QTest::newRow("done on a day that is no number")
        << Rows{{"x", "", "", "", "A", "15.03.2025", "Да"}} << 1 << "MenuItem2"
        << Rows{{"x", "", "", "", "A", "15.03.2025", "Да"}} << 0 << "\"x\"";
    // Closing puts today's date in the next-date column. A ends up below B despite the earlier
    // date, because closed rows come after active ones.
    QTest::newRow("close") << Rows{a, b} << 1 << "MenuItem5"
                           << Rows{b, {"20", "", "", "", "A", "15.03.2025", "Нет"}} << 1 << "";
    // The closing is kept and reported although normalisation fails afterwards; only the sorting
    // is missing, so A stays on top.
    QTest::newRow("close, then the normalisation fails")
        << Rows{a, {"x", "", "", "", "X", "", "Да"}} << 1 << "MenuItem5"
        << Rows{{"20", "", "", "", "A", "15.03.2025", "Нет"}, {"x", "", "", "", "X", "", "Да"}} << 1
        << "\"x\"";
    // The 10th of March is already past on 15.03.2025, so the next date becomes 10.04.2025.
    QTest::newRow("reopen") << Rows{b, {"10", "", "", "", "C", "01.03.2025", "Нет"}} << 2
                            << "MenuItem6" << Rows{b, {"10", "", "", "", "C", "10.04.2025", "Да"}}
                            << 1 << "";
    QTest::newRow("delete") << Rows{a, b} << 1 << "MenuItem1" << Rows{b} << 1 << "";
}

void EventGridTest::menuOperations() {
    QFETCH(Rows, rows);
    QFETCH(int, row);
    QFETCH(QString, item);
    QFETCH(Rows, after);
    QFETCH(int, changes);
    QFETCH(QString, error);
    Show(rows);
    grid_->setCurrentIndex(Cell(row, ColName));
    auto* action = grid_->findChild<QAction*>(item);
    QVERIFY(action != nullptr);
    // Triggering the action runs it on the current row without the menu being opened.
    action->trigger();
    CheckRows(after);
    QCOMPARE(grid_->model()->rowCount(), static_cast<int>(after.size()));
    QCOMPARE(userChanges_->count(), changes);
    if (error.isEmpty()) {
        QCOMPARE(ReportedCount(), 0);
    } else {
        QCOMPARE(ReportedCount(), 1);
        QVERIFY(reported_[0].conversion);
        QVERIFY2(Q(reported_[0].message).contains(error), reported_[0].message.c_str());
    }
    const QModelIndex current = grid_->currentIndex();
    QVERIFY(current.isValid());
    // The current cell keeps its position and does not follow the event. It is held to the last
    // row: deleting row 1 of two gives min(1, 1) - 1 = 0.
    QCOMPARE(current.row(), std::min(row, static_cast<int>(after.size())) - 1);
}

void EventGridTest::doubleClick_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<Rows>("after");
    // With 01.05.2025 picked, A falls below B, while B, already last, keeps its place.
    const Row a = {"", "", "2025", "", "A", "20.03.2025", "Да"};
    const Row b = {"", "", "2025", "", "B", "25.03.2025", "Да"};
    QTest::newRow("first row") << 1 << int(ColNextDate)
                               << Rows{b, {"", "", "2025", "", "A", "01.05.2025", "Да"}};
    QTest::newRow("second row") << 2 << int(ColNextDate)
                                << Rows{a, {"", "", "2025", "", "B", "01.05.2025", "Да"}};
    QTest::newRow("another column") << 1 << int(ColYear) << Rows{a, b};
}

void EventGridTest::doubleClick() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(Rows, after);
    Show({{"", "", "2025", "", "A", "20.03.2025", "Да"},
          {"", "", "2025", "", "B", "25.03.2025", "Да"}});
    // The rectangle is in viewport coordinates, so the click below is sent to the viewport and not
    // to the grid.
    const QPoint centre = grid_->visualRect(Cell(row, column)).center();
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, centre);
    CheckRows(after);
    if (column == ColNextDate) {
        QCOMPARE(pickedFrom_.size(), std::size_t{1});
        // The chooser must start from the date in the clicked cell, which also shows that the
        // right row was taken.
        QVERIFY(pickedFrom_[0] == (row == 1 ? Ymd(2025, 3, 20) : Ymd(2025, 3, 25)));
    } else {
        QVERIFY(pickedFrom_.empty());
    }
    QCOMPARE(userChanges_->count(), 0);
    QCOMPARE(ReportedCount(), 0);
}

// Supplies main() with a QApplication, which the widgets need, and runs the test slots. The moc
// output is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(EventGridTest)
#include "event_grid_test.moc"
