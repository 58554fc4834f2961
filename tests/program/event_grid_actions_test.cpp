// The event grid's actions: the cell editor, the end of an edit, the flag chooser, the row
// appended below the last, the context menu and a double-click on a next date.
#include "program/program_fixture.h"

#include <optional>
#include <utility>
#include <vector>

namespace ternak::testing {
namespace {

using program::ReminderProgram;
using program::RowOperation;
// The texts stand in column order: day, month, year, lead days, name, next date, flag. The rows
// below are all written this way, and the Col constants index them.
const Row EmptyRow = {"", "", "", "", "", "", ""};

// The grid's program over these event rows, neither started nor changed.
class GridTest : public ProgramTest {
protected:
    // Assigning the table directly goes round the editing methods, so DataChanged stays false
    // until the test itself acts. Event rows are numbered from 1; row 0 holds no event. The
    // program is returned so that the action can be chained to the call.
    ReminderProgram& With(const Rows& rows) {
        Program().Table() = TableOf(rows);
        return Program();
    }
    // Reads all event rows back, so a comparison also catches a wrong order or a change in a row
    // the action should have left alone.
    Rows After() { return EventRows(Program().Table()); }
};

// Asked of the class without a program, since the answer depends on the column alone. A next date
// is changed by picking it or by working it out from the date parts.
TEST(CellEditable, AllButTheNextDate) {
    for (int column = 0; column < EventColumnCount; ++column) {
        EXPECT_EQ(ReminderProgram::CellEditable(column), column != ColNextDate) << column;
    }
}

// An empty text and no value differ here: "" opens the chooser on a cell without a flag, while
// nullopt means that no chooser opens.
TEST_F(GridTest, TheChooserOpensOnFlagCellsWithTheirText) {
    With({{"1", "", "", "", "A", "01.04.2025", "Нет"}, {"2", "", "", "", "B", "", ""}});
    EXPECT_EQ(Program().CellSelected(1, ColActive), "Нет");
    EXPECT_EQ(Program().CellSelected(2, ColActive), "");
    // The flag is the last column, so this covers every other one.
    for (int column = 0; column < ColActive; ++column) {
        EXPECT_EQ(Program().CellSelected(1, column), std::nullopt) << column;
    }
    // Rows 0 and 3 lie just outside the two event rows, one on each side.
    EXPECT_EQ(Program().CellSelected(0, ColActive), std::nullopt);
    EXPECT_EQ(Program().CellSelected(3, ColActive), std::nullopt);
}

// One text typed over another in a single cell of an otherwise empty row.
struct EditorCase {
    const char* name;
    int column;
    std::string before;
    std::string typed;
    bool changed;
};

void PrintTo(const EditorCase& c, std::ostream* out) {
    *out << c.name;
}

// GridTest already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class CellEditor : public GridTest, public ::testing::WithParamInterface<EditorCase> {};

// Writing succeeds even when the text is the same as before; only a different text marks the data
// as changed.
TEST_P(CellEditor, WritesTheCellAndMarksAChangedText) {
    const EditorCase& c = GetParam();
    Row row = EmptyRow;
    row[static_cast<std::size_t>(c.column)] = c.before;
    With({row});
    EXPECT_TRUE(Program().CellTextWritten(1, c.column, c.typed));
    EXPECT_EQ(Program().Table().Cells(c.column, 1), c.typed);
    EXPECT_EQ(Program().DataChanged(), c.changed);
    // Writing a cell neither redraws nor reports. Flagging, dating and ordering wait for
    // EditFinished, so the row cannot move while it is being typed in.
    EXPECT_TRUE(screen.calls.empty());
}

// Emptying a cell is a change like any other: "4" to "" counts, "5" to "5" does not.
INSTANTIATE_TEST_SUITE_P(ProgramTest, CellEditor,
                         ::testing::Values(EditorCase{"IntoAnEmptyCell", ColDay, "", "5", true},
                                           EditorCase{"Replaced", ColLeadDays, "3", "7", true},
                                           EditorCase{"Emptied", ColMonth, "4", "", true},
                                           EditorCase{"TheSameTextAgain", ColDay, "5", "5", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The refusal has to leave both the cell and the changed mark alone, not just return false.
TEST_F(GridTest, TheCellEditorCannotWriteTheNextDate) {
    With({{"1", "", "", "", "A", "01.04.2025", "Да"}});
    EXPECT_FALSE(Program().CellTextWritten(1, ColNextDate, "02.04.2025"));
    EXPECT_EQ(Program().Table().Cells(ColNextDate, 1), "01.04.2025");
    EXPECT_FALSE(Program().DataChanged());
}

// One finished edit: the table before it, the text typed into one cell, and the table and current
// row expected once the edit has ended.
struct EditEndCase {
    const char* name;
    Rows rows;
    // The edited row, which need not be the current one: an edit can end by moving to another row.
    int row;
    int column;
    std::string typed;
    int current; // the current row when the edit ends
    Rows after;
    int currentAfter;  // where the current event went
    bool shownAnew;    // the table was put in order, or the ordering failed
    std::string error; // part of the report, empty when there is none
};

void PrintTo(const EditEndCase& c, std::ostream* out) {
    *out << c.name;
}

class EditEnd : public GridTest, public ::testing::WithParamInterface<EditEndCase> {};

// The edit runs in its two steps, first the text and then its end. The typed text differs from the
// old one in every case, so the data must count as changed even where the ordering fails.
TEST_P(EditEnd, FlagsANamedRowAndPutsTheTableInOrder) {
    const EditEndCase& c = GetParam();
    With(c.rows);
    // This has to come before EditFinished, which works the next date out anew only if the text
    // written here changed a date part.
    Program().CellTextWritten(c.row, c.column, c.typed);
    // The result is a row number after the ordering. It follows the event that was current, not
    // the position: with A current in row 1 and B moving above it, the answer is 2.
    EXPECT_EQ(Program().EditFinished(c.row, c.current), c.currentAfter);
    EXPECT_EQ(After(), c.after);
    EXPECT_TRUE(Program().DataChanged());
    // One refresh at most, also when the ordering fails, and none when the table was left as it
    // stood.
    EXPECT_EQ(screen.Count("refresh"), c.shownAnew ? 1 : 0);
    if (c.error.empty()) {
        EXPECT_TRUE(screen.reports.empty());
    } else {
        ASSERT_EQ(screen.reports.size(), 1u);
        EXPECT_NE(screen.reports[0].find(c.error), std::string::npos) << screen.reports[0];
    }
}

// The fixed neighbour in the cases below. With today at 15.03.2025, an open event dated before
// 25.03.2025 belongs above it and a later one below.
const Row A = {"25", "", "", "", "A", "25.03.2025", "Да"};

// Day 18 gives 18.03.2025, before A's 25.03.2025, so B moves from row 2 to 1. Day 8 of month 3 has
// passed this year and gives 08.03.2026, below A; the 7 lead days do not shift it. A closed row is
// dated too, but stays below the open ones: 20.03.2025 with «Нет» comes after A. The flag is set
// before the ordering, so it remains when day "x" makes that fail. A date that does not exist,
// 29.2.2025, leaves the next date empty and is reported.
INSTANTIATE_TEST_SUITE_P(
    ProgramTest, EditEnd,
    ::testing::Values(EditEndCase{"ANameInANewRowFlagsItAndMovesItUp",
                                  {A, {"18", "", "", "", "", "", ""}},
                                  2,
                                  ColName,
                                  "B",
                                  2,
                                  {{"18", "", "", "", "B", "18.03.2025", "Да"}, A},
                                  1,
                                  true,
                                  ""},
                      EditEndCase{"ANameOfBlanksCounts",
                                  {A, {"18", "", "", "", "", "", ""}},
                                  2,
                                  ColName,
                                  " ",
                                  2,
                                  {{"18", "", "", "", " ", "18.03.2025", "Да"}, A},
                                  1,
                                  true,
                                  ""},
                      EditEndCase{"ANamedRowEditedElsewhereIsFlaggedToo",
                                  {A, {"", "", "", "", "B", "", ""}},
                                  2,
                                  ColDay,
                                  "18",
                                  2,
                                  {{"18", "", "", "", "B", "18.03.2025", "Да"}, A},
                                  1,
                                  true,
                                  ""},
                      EditEndCase{"WithoutANameNothingIsOrdered",
                                  {A, EmptyRow},
                                  2,
                                  ColDay,
                                  "5",
                                  2,
                                  {A, {"5", "", "", "", "", "", ""}},
                                  2,
                                  false,
                                  ""},
                      EditEndCase{"WithAFlagNothingIsOrdered",
                                  {A, {"18", "", "", "", "", "", "Нет"}},
                                  2,
                                  ColName,
                                  "B",
                                  2,
                                  {A, {"18", "", "", "", "B", "", "Нет"}},
                                  2,
                                  false,
                                  ""},
                      EditEndCase{"AFailedOrderingKeepsTheFlag",
                                  {A, {"x", "", "", "", "", "", ""}},
                                  2,
                                  ColName,
                                  "B",
                                  2,
                                  {A, {"x", "", "", "", "B", "", "Да"}},
                                  2,
                                  true,
                                  "«x» — не целое число"},
                      // The edit ended by moving to A's day cell: the current cell goes with A.
                      EditEndCase{"TheCurrentEventIsFollowed",
                                  {A, {"18", "", "", "", "", "", ""}},
                                  2,
                                  ColName,
                                  "B",
                                  1,
                                  {{"18", "", "", "", "B", "18.03.2025", "Да"}, A},
                                  2,
                                  true,
                                  ""},
                      EditEndCase{"ANewDayWorksTheNextDateOutAnew",
                                  {A, {"", "3", "", "7", "B", "15.04.2025", "Да"}},
                                  2,
                                  ColDay,
                                  "8",
                                  2,
                                  {A, {"8", "3", "", "7", "B", "08.03.2026", "Да"}},
                                  2,
                                  true,
                                  ""},
                      EditEndCase{"ANewMonthMovesTheRow",
                                  {{"8", "", "", "", "B", "08.04.2025", "Да"}, A},
                                  1,
                                  ColMonth,
                                  "3",
                                  1,
                                  {A, {"8", "3", "", "", "B", "08.03.2026", "Да"}},
                                  2,
                                  true,
                                  ""},
                      EditEndCase{"ANewYearMakesAOneTimeDate",
                                  {A, {"8", "3", "", "", "B", "08.03.2026", "Да"}},
                                  2,
                                  ColYear,
                                  "2025",
                                  2,
                                  {{"8", "3", "2025", "", "B", "08.03.2025", "Да"}, A},
                                  1,
                                  true,
                                  ""},
                      EditEndCase{"AnEmptiedDayTakesTodays",
                                  {A, {"8", "3", "", "", "B", "08.03.2026", "Да"}},
                                  2,
                                  ColDay,
                                  "",
                                  2,
                                  {A, {"", "3", "", "", "B", "15.03.2026", "Да"}},
                                  2,
                                  true,
                                  ""},
                      EditEndCase{"ANewDayFlagsARowWithoutAFlag",
                                  {A, {"", "", "", "", "B", "01.05.2025", ""}},
                                  2,
                                  ColDay,
                                  "20",
                                  2,
                                  {{"20", "", "", "", "B", "20.03.2025", "Да"}, A},
                                  1,
                                  true,
                                  ""},
                      EditEndCase{"AClosedRowStaysClosed",
                                  {A, {"", "", "", "", "B", "01.01.2030", "Нет"}},
                                  2,
                                  ColDay,
                                  "20",
                                  2,
                                  {A, {"20", "", "", "", "B", "20.03.2025", "Нет"}},
                                  2,
                                  true,
                                  ""},
                      EditEndCase{"ADateThatCannotBeWorkedOutIsReported",
                                  {A, {"28", "2", "", "", "B", "28.02.2026", "Да"}},
                                  2,
                                  ColDay,
                                  "29",
                                  2,
                                  {A, {"29", "2", "", "", "B", "", "Да"}},
                                  2,
                                  true,
                                  "29.2.2025 — такой даты не бывает"}),
    [](const auto& info) { return std::string(info.param.name); });

// A new row named first, then given its lead, month and day, as Shift+Tab goes back.
TEST_F(GridTest, ANameTypedBeforeTheDateGetsTheDatesNextDate) {
    // The name comes first here, so the row is flagged and dated before it has a date of its own.
    // Each date part typed later must replace that provisional date.
    With({A, EmptyRow});
    const auto type = [this](int column, std::string text) {
        // The row can stay fixed because the event never moves above A: its dates, from 15.04.2025
        // on, are later than 25.03.2025 after each edit.
        const int row = 2;
        Program().CellTextWritten(row, column, std::move(text));
        // The edited row is also the current one, as when the user moves between cells of the same
        // row.
        Program().EditFinished(row, row);
    };
    // With the day, month and year empty, today's day is taken and the event repeats monthly. The
    // 15th of March is today itself, so the next date is 15.04.2025.
    type(ColName, "Мама");
    EXPECT_EQ(After(), (Rows{A, {"", "", "", "", "Мама", "15.04.2025", "Да"}}));
    type(ColLeadDays, "7");
    type(ColMonth, "3");
    // Day 8 and month 3 together give 08.03.2026, as 08.03.2025 lies before today. The 7 lead days
    // are kept in their cell and leave the date alone.
    type(ColDay, "8");
    EXPECT_EQ(After(), (Rows{A, {"8", "3", "", "7", "Мама", "08.03.2026", "Да"}}));
}

// A next date picked in the calendar is the user's until the date parts change again.
TEST_F(GridTest, APickedNextDateStaysUntilTheDatePartsChange) {
    // The picked date does not fit day 8 and month 3 on purpose: working it out anew would give
    // 08.03.2026 and show up at once.
    With({{"8", "3", "", "", "B", "20.06.2026", "Да"}});
    // None of these edits changes a date part: the name and the lead days are not among them, and
    // the day is typed again as the same "8".
    for (const auto& [column, text] : std::vector<std::pair<int, std::string>>{
             {ColName, "Б"}, {ColLeadDays, "3"}, {ColDay, "8"}}) {
        Program().CellTextWritten(1, column, text);
        Program().EditFinished(1, 1);
        EXPECT_EQ(Program().Table().Cells(ColNextDate, 1), "20.06.2026") << column;
    }
    // Now the day really differs, so the picked date gives way to the 9th of March, which next
    // falls in 2026.
    Program().CellTextWritten(1, ColDay, "9");
    Program().EditFinished(1, 1);
    EXPECT_EQ(Program().Table().Cells(ColNextDate, 1), "09.03.2026");
}

// Only the edit that changed the date parts works the next date out: a later edit of another
// cell, after the date was picked, keeps it.
TEST_F(GridTest, AChangedDatePartCountsForItsOwnEditOnly) {
    // The first edit works the date out as 09.03.2026, the value that would come back below if its
    // mark outlived it.
    With({{"8", "3", "", "", "B", "08.03.2026", "Да"}});
    Program().CellTextWritten(1, ColDay, "9");
    Program().EditFinished(1, 1);
    // Written straight into the table, this stands for a date the user picked, without passing
    // through an edit.
    Program().Table().Cells(ColNextDate, 1) = "20.06.2026";
    // The row already has a flag and its date parts are as they were, so a new name gives no
    // reason to touch the date.
    Program().CellTextWritten(1, ColName, "Б");
    Program().EditFinished(1, 1);
    EXPECT_EQ(Program().Table().Cells(ColNextDate, 1), "20.06.2026");
}

// The text must match an item exactly, including its capital letter: "" and "нет" are refused and
// the old flag stays.
TEST_F(GridTest, TheChooserWritesOnlyItsItemsAndChangesNothingElse) {
    With({{"2", "", "", "", "B", "", "Нет"}});
    EXPECT_FALSE(Program().ChooserCommitted(1, ""));
    EXPECT_FALSE(Program().ChooserCommitted(1, "нет"));
    EXPECT_EQ(Program().Table().Cells(ColActive, 1), "Нет");
    // An accepted flag is written and nothing more follows: the empty next date is not filled in,
    // the screen is not called and the data does not count as changed, unlike after a text typed
    // into a cell.
    EXPECT_TRUE(Program().ChooserCommitted(1, "Да"));
    EXPECT_EQ(After(), (Rows{{"2", "", "", "", "B", "", "Да"}})); // not put in order
    EXPECT_FALSE(Program().DataChanged());
    EXPECT_TRUE(screen.calls.empty());
}

// A move down from one cell of a two-row table whose second row varies.
struct AppendCase {
    const char* name;
    // Placed as row 2, below a filled first row.
    Row last;
    int row;
    int column;
    bool appends;
};

void PrintTo(const AppendCase& c, std::ostream* out) {
    *out << c.name;
}

class MovingDown : public GridTest, public ::testing::WithParamInterface<AppendCase> {};

// Only the answer is checked here; adding the row is AppendEmptyRow's work and is tested on its
// own.
TEST_P(MovingDown, FromTheLastRowWithTextAppendsAnEmptyRow) {
    const AppendCase& c = GetParam();
    With({{"1", "", "", "", "A", "01.04.2025", "Да"}, c.last});
    EXPECT_EQ(Program().AppendsRowBelow(c.row, c.column), c.appends);
}

// Any text in the last row is enough, even a single blank or a next date alone, so an untouched
// empty row cannot be followed by another. From the next date column the answer is no although the
// row has a name, and so it is from row 1, which has a row below it.
INSTANTIATE_TEST_SUITE_P(
    ProgramTest, MovingDown,
    ::testing::Values(
        AppendCase{"EmptyRow", EmptyRow, 2, ColDay, false},
        AppendCase{"AName", {"", "", "", "", "A", "", ""}, 2, ColDay, true},
        AppendCase{"ABlankCounts", {"", "", " ", "", "", "", ""}, 2, ColName, true},
        AppendCase{"OnlyTheNextDate", {"", "", "", "", "", "01.01.1900", ""}, 2, ColLeadDays, true},
        AppendCase{"InTheNextDateColumn",
                   {"", "", "", "", "A", "01.04.2025", "Да"},
                   2,
                   ColNextDate,
                   false},
        AppendCase{"NotTheLastRow", {"", "", "", "", "A", "", ""}, 1, ColDay, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty row holds nothing of the user's yet, so adding it must not mark the data as changed.
// The first event stays as it was.
TEST_F(GridTest, TheAppendedRowIsEmptyAndNoChange) {
    With({{"1", "", "", "", "A", "01.04.2025", "Да"}});
    Program().AppendEmptyRow();
    EXPECT_EQ(After(), (Rows{{"1", "", "", "", "A", "01.04.2025", "Да"}, EmptyRow}));
    EXPECT_FALSE(Program().DataChanged());
}

// A row and the menu actions it should allow.
struct MenuCase {
    const char* name;
    Row row;
    RowActionState state;
};

void PrintTo(const MenuCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuStates : public GridTest, public ::testing::WithParamInterface<MenuCase> {};

// The row under test is the second, below an empty one, so an answer taken from the wrong row
// would not go unnoticed.
TEST_P(MenuStates, FollowTheCurrentRow) {
    With({EmptyRow, GetParam().row});
    const RowActionState state = Program().RowActionsFor(2);
    // The members are compared one by one, so that a failure names the action that is wrong.
    EXPECT_EQ(state.doneEnabled, GetParam().state.doneEnabled);
    EXPECT_EQ(state.closeEnabled, GetParam().state.closeEnabled);
    EXPECT_EQ(state.reopenEnabled, GetParam().state.reopenEnabled);
    EXPECT_EQ(state.eventEnabled, GetParam().state.eventEnabled);
}

// A closed row can only be reopened. A full day, month and year make a one-time event, which can
// be closed but not marked done, having no later date to move on to. Blanks around a number are
// ignored, so " 5 " still completes the date, and a year of one blank counts as empty, which
// leaves the event repeating.
INSTANTIATE_TEST_SUITE_P(
    ProgramTest, MenuStates,
    ::testing::Values(
        MenuCase{"Closed", {"5", "", "", "", "A", "01.03.2025", "Нет"}, {false, false, true, true}},
        MenuCase{"FullDate",
                 {" 5 ", "3", "2025", "", "A", "05.03.2025", "Да"},
                 {false, true, false, true}},
        MenuCase{"Monthly", {"5", "", "", "", "A", "05.04.2025", "Да"}, {true, true, false, true}},
        MenuCase{
            "ABlankYear", {"5", "3", " ", "", "A", "05.03.2026", ""}, {true, true, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows 0 and 2 lie on either side of the only event, where no action on an event may be offered.
TEST_F(GridTest, WithoutAnEventRowTheMenuOffersOnlyANewEvent) {
    With({{"5", "", "", "", "A", "01.03.2025", "Нет"}});
    for (const int row : {0, 2}) {
        const RowActionState state = Program().RowActionsFor(row);
        EXPECT_FALSE(state.doneEnabled || state.closeEnabled || state.reopenEnabled) << row;
        EXPECT_FALSE(state.eventEnabled) << row;
    }
    // The closed event itself does allow event actions, so the refusals above come from the row
    // numbers and not from the table.
    EXPECT_TRUE(Program().RowActionsFor(1).eventEnabled);
}

// One menu operation on one row, with the table, current row and report expected afterwards.
struct OperationCase {
    const char* name;
    Rows rows;
    int row;
    RowOperation operation;
    // The row of the current cell afterwards: where a chosen date put the event, else the row.
    int currentAfter;
    Rows after;
    // Whether DataChanged holds after the operation. Inserting an empty row or picking a next date
    // does not set it.
    bool changed;
    std::string error; // part of the report, empty when there is none
    // The cell that did not convert, {row, column}, made current after the report.
    std::optional<std::pair<int, int>> failingCell = std::nullopt;
};

void PrintTo(const OperationCase& c, std::ostream* out) {
    *out << c.name;
}

class RowOperations : public GridTest, public ::testing::WithParamInterface<OperationCase> {};

// A success and a failure run through the same checks: the table is compared and shown exactly
// once either way, so a failed operation must not leave the screen with old rows.
TEST_P(RowOperations, ChangeTheTableAndShowIt) {
    const OperationCase& c = GetParam();
    // The answer the screen gives when an operation asks for a date; ChangeNextDate is the case
    // that shows it.
    screen.dateChoice = Ymd(2025, 5, 1);
    // The table is loaded and the operation run in one expression, and the result is the row for
    // the current cell.
    EXPECT_EQ(With(c.rows).RowOperationChosen(c.operation, c.row), c.currentAfter);
    EXPECT_EQ(After(), c.after);
    EXPECT_EQ(Program().DataChanged(), c.changed);
    EXPECT_EQ(screen.Count("refresh"), 1);
    if (c.error.empty()) {
        EXPECT_TRUE(screen.reports.empty());
    } else {
        ASSERT_EQ(screen.reports.size(), 1u);
        EXPECT_NE(screen.reports[0].find(c.error), std::string::npos) << screen.reports[0];
        // The table is shown as the failure left it before the report, and the cell that did
        // not convert is made current after it.
        std::vector<std::string> calls = {"refresh", "report"};
        // Stays empty for a failure that belongs to no cell, such as deleting a row that is not
        // there; the comparison below then proves that no cell was selected.
        std::vector<std::pair<int, int>> selected;
        if (c.failingCell) {
            calls.emplace_back("select cell");
            selected.push_back(*c.failingCell);
        }
        // The whole list is compared, so a different order or one call too many fails as well as a
        // missing one.
        EXPECT_EQ(screen.calls, calls);
        EXPECT_EQ(screen.selectedCells, selected);
    }
}

// Two open monthly events, already in order and both after today, 15.03.2025. A change of place
// below therefore comes from the operation itself.
const Row Monthly20 = {"20", "", "", "", "A", "20.03.2025", "Да"};
const Row Monthly25 = {"25", "", "", "", "B", "25.03.2025", "Да"};

// Picking 01.05.2025 for A moves it below B's 25.03.2025, and the current row goes along, from 1
// to 2. Closing A also moves it below B, with today's date and «Нет», yet the current row stays 1,
// where B now stands. A new event is put in at the given row and pushes that row down. If the
// ordering fails after a close, the closed flag and date remain and the report names the cell that
// stopped it, here the day in row 2.
INSTANTIATE_TEST_SUITE_P(
    ProgramTest, RowOperations,
    ::testing::Values(OperationCase{"NewEvent",
                                    {Monthly20, Monthly25},
                                    2,
                                    RowOperation::Insert,
                                    2,
                                    {Monthly20, EmptyRow, Monthly25},
                                    false,
                                    ""},
                      OperationCase{"NewEventAtTheEnd",
                                    {Monthly20},
                                    2,
                                    RowOperation::Insert,
                                    2,
                                    {Monthly20, EmptyRow},
                                    false,
                                    ""},
                      OperationCase{"NextDate",
                                    {Monthly20, Monthly25},
                                    1,
                                    RowOperation::ChangeNextDate,
                                    2,
                                    {Monthly25, {"20", "", "", "", "A", "01.05.2025", "Да"}},
                                    false,
                                    ""},
                      OperationCase{"NextDateOfANewRow",
                                    {EmptyRow},
                                    1,
                                    RowOperation::ChangeNextDate,
                                    1,
                                    {EmptyRow},
                                    false,
                                    "Строка 1, «Следующая дата»: «» — не дата",
                                    std::pair{1, int(ColNextDate)}},
                      OperationCase{"Done",
                                    {{"15", "", "", "", "A", "15.03.2025", "Да"}},
                                    1,
                                    RowOperation::MarkDone,
                                    1,
                                    {{"15", "", "", "", "A", "15.04.2025", "Да"}},
                                    true,
                                    ""},
                      OperationCase{"DoneOnADayThatIsNoNumber",
                                    {{"x", "", "", "", "A", "15.03.2025", "Да"}},
                                    1,
                                    RowOperation::MarkDone,
                                    1,
                                    {{"x", "", "", "", "A", "15.03.2025", "Да"}},
                                    false,
                                    "Строка 1, «День»: «x» — не целое число",
                                    std::pair{1, int(ColDay)}},
                      OperationCase{"Close",
                                    {Monthly20, Monthly25},
                                    1,
                                    RowOperation::Close,
                                    1,
                                    {Monthly25, {"20", "", "", "", "A", "15.03.2025", "Нет"}},
                                    true,
                                    ""},
                      OperationCase{"CloseThenTheOrderingFails",
                                    {Monthly20, {"x", "", "", "", "X", "", "Да"}},
                                    1,
                                    RowOperation::Close,
                                    1,
                                    {{"20", "", "", "", "A", "15.03.2025", "Нет"},
                                     {"x", "", "", "", "X", "", "Да"}},
                                    true,
                                    "Строка 2, «День»: «x» — не целое число",
                                    std::pair{2, int(ColDay)}},
                      OperationCase{"Reopen",
                                    {Monthly25, {"10", "", "", "", "C", "01.03.2025", "Нет"}},
                                    2,
                                    RowOperation::Reopen,
                                    2,
                                    {Monthly25, {"10", "", "", "", "C", "10.04.2025", "Да"}},
                                    true,
                                    ""},
                      OperationCase{"Delete",
                                    {Monthly20, Monthly25},
                                    1,
                                    RowOperation::Delete,
                                    1,
                                    {Monthly25},
                                    true,
                                    ""},
                      OperationCase{"DeleteWithoutARow",
                                    {Monthly20},
                                    2,
                                    RowOperation::Delete,
                                    2,
                                    {Monthly20},
                                    true,
                                    "Такой строки в таблице событий нет."}),
    [](const auto& info) { return std::string(info.param.name); });

// No date choice is set on the screen, which stands for a cancelled chooser.
TEST_F(GridTest, ACancelledNextDateIsWrittenAfreshAndNoChange) {
    With({{"5", "3", "2025", "", "A", "5.3.2025", "Да"}})
        .RowOperationChosen(RowOperation::ChangeNextDate, 1);
    // The chooser starts from the date already in the cell, read here without leading zeros.
    EXPECT_EQ(screen.datesOffered, std::vector<Date>{Ymd(2025, 3, 5)});
    // Although nothing was picked, the same date is written back in the full form, "5.3.2025"
    // becoming "05.03.2025". It is still the same day, so it is no change of the data.
    EXPECT_EQ(Program().Table().Cells(ColNextDate, 1), "05.03.2025");
    EXPECT_FALSE(Program().DataChanged());
}

// A double-click on one cell of the two-row table loaded by the test.
struct DoubleClickCase {
    const char* name;
    int row;
    int column;
    // Where the row's event stands afterwards, when the double-click was taken.
    std::optional<int> currentAfter;
    Rows after;
    // The dates the chooser was opened with, in order; empty when it must not open.
    std::vector<Date> offered;
};

void PrintTo(const DoubleClickCase& c, std::ostream* out) {
    *out << c.name;
}

class DoubleClick : public GridTest, public ::testing::WithParamInterface<DoubleClickCase> {};

// On a next date it lets the user pick the date, in the first row as in the others.
TEST_P(DoubleClick, OnANextDatePicksIt) {
    // One test serves both outcomes, since a double-click that is not taken must leave the same
    // things untouched that it would otherwise change.
    const DoubleClickCase& c = GetParam();
    screen.dateChoice = Ymd(2025, 5, 1);
    With({{"", "", "2025", "", "A", "20.03.2025", "Да"},
          {"", "", "2025", "", "B", "25.03.2025", "Да"}});
    // No value means that the double-click was not taken; otherwise it is the row where the event
    // stands once the table has been put in order.
    EXPECT_EQ(Program().CellDoubleClicked(c.row, c.column), c.currentAfter);
    EXPECT_EQ(After(), c.after);
    // Comparing the whole list also shows that the chooser opened only once, and with the date of
    // the clicked row, not its neighbour's.
    EXPECT_EQ(screen.datesOffered, c.offered);
    EXPECT_FALSE(Program().DataChanged());
    EXPECT_TRUE(screen.reports.empty());
}

// The same two rows the test loads, used to write the expected tables; they must be kept equal to
// those.
const Row YearlyA = {"", "", "2025", "", "A", "20.03.2025", "Да"};
const Row YearlyB = {"", "", "2025", "", "B", "25.03.2025", "Да"};

// A goes from 20.03.2025 to 01.05.2025, past B's 25.03.2025, and so from row 1 to 2. B gets the
// same date from row 2 and stays there, being the later one already. In the year column nothing is
// taken: no row is returned, no date offered and both events stay as they were.
INSTANTIATE_TEST_SUITE_P(
    ProgramTest, DoubleClick,
    ::testing::Values(DoubleClickCase{"FirstRow",
                                      1,
                                      ColNextDate,
                                      2,
                                      {YearlyB, {"", "", "2025", "", "A", "01.05.2025", "Да"}},
                                      {Ymd(2025, 3, 20)}},
                      DoubleClickCase{"SecondRow",
                                      2,
                                      ColNextDate,
                                      2,
                                      {YearlyA, {"", "", "2025", "", "B", "01.05.2025", "Да"}},
                                      {Ymd(2025, 3, 25)}},
                      DoubleClickCase{
                          "AnotherColumn", 1, ColYear, std::nullopt, {YearlyA, YearlyB}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ternak::testing
