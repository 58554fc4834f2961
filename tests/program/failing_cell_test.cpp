// After a report of a conversion that failed at a cell, that cell becomes the grid's current one:
// which cell explains a failure, and when the program asks the grid to show it.
#include "common/errors.h"
#include "program/error_report_text.h"
#include "program/failing_cell.h"
#include "program/program_fixture.h"

#include <utility>
#include <vector>

namespace ternak::testing {
namespace {

using program::CellPosition;
using program::FailingCell;
using program::RowOperation;

// The year and month that a row leaves empty are filled in from this fixed day, so the expected
// results don't depend on the clock: day 31 with month 2 and no year becomes 2025-2-31.
const DateContext Dates{Ymd(2025, 3, 15), DateFormat::Reference()};
// Each filled cell here converts, so this row can't explain a failure. It serves as the harmless
// neighbour that the search has to pass over.
const Row Good = {"20", "", "", "5", "A", "20.03.2025", "Да"};

// firstRow is the row tried before the others, and an empty cell means that no cell should be
// found. Rows count from 1, as in the grid.
struct FailingCellCase {
    const char* name;
    Rows rows;
    std::string message;
    int firstRow;
    std::optional<CellPosition> cell;
};

// GoogleTest finds this overload by the argument's namespace and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const FailingCellCase& c, std::ostream* out) {
    *out << c.name;
}

class FailingCellOf : public ::testing::TestWithParam<FailingCellCase> {};

TEST_P(FailingCellOf, IsTheCellWhoseTextGivesTheMessage) {
    const FailingCellCase& c = GetParam();
    const std::optional<CellPosition> cell =
        FailingCell(TableOf(c.rows), Dates, c.message, c.firstRow);
    // Stops the test when just one side has a cell, so c.cell is never dereferenced while empty.
    ASSERT_EQ(cell.has_value(), c.cell.has_value());
    if (cell) {
        EXPECT_EQ(cell->row, c.cell->row);
        EXPECT_EQ(cell->column, c.cell->column);
    }
}

// The last cases fix the search order. In TheFirstRowFirst both rows hold "x" and the search
// starts at 2, so row 2 wins over row 1. In ThenFromTheTop row 2 converts and rows 1 and 3 both
// hold "x": the answer is 1, because the search goes back to the top instead of on to row 3.
INSTANTIATE_TEST_SUITE_P(
    ProgramTest, FailingCellOf,
    ::testing::Values(
        FailingCellCase{"ADay",
                        {Good, {"x", "", "", "", "B", "", ""}},
                        "\"x\" is an invalid integer",
                        1,
                        CellPosition{2, ColDay}},
        FailingCellCase{"AMonth",
                        {{"1", "y", "", "", "B", "", ""}},
                        "\"y\" is an invalid integer",
                        1,
                        CellPosition{1, ColMonth}},
        FailingCellCase{"AYear",
                        {{"1", "2", "20z5", "", "B", "", ""}},
                        "\"20z5\" is an invalid integer",
                        1,
                        CellPosition{1, ColYear}},
        // The lead is read whenever a named row is drawn, empty or not.
        FailingCellCase{"AnEmptyLead",
                        {Good, {"1", "", "", "", "B", "01.04.2025", "Да"}},
                        "\"\" is an invalid integer",
                        1,
                        CellPosition{2, ColLeadDays}},
        FailingCellCase{"ANextDate",
                        {Good, {"1", "", "", "5", "B", "1.4.", "Да"}},
                        "\"1.4.\" is not a valid date format",
                        1,
                        CellPosition{2, ColNextDate}},
        FailingCellCase{"ADayTheMonthLacks",
                        {Good, {"31", "2", "", "5", "B", "", ""}},
                        "2025-2-31 is not a valid date specification",
                        1,
                        CellPosition{2, ColDay}},
        FailingCellCase{"TheFirstRowFirst",
                        {{"x", "", "", "", "A", "", ""}, {"x", "", "", "", "B", "", ""}},
                        "\"x\" is an invalid integer",
                        2,
                        CellPosition{2, ColDay}},
        FailingCellCase{"ThenFromTheTop",
                        {{"x", "", "", "", "A", "", ""}, Good, {"x", "", "", "", "B", "", ""}},
                        "\"x\" is an invalid integer",
                        2,
                        CellPosition{1, ColDay}},
        // A setting's text, say: no cell reads so.
        FailingCellCase{
            "NoCellExplainsIt", {Good}, "\"q\" is an invalid integer", 1, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class FailingCellShown : public ProgramTest {
protected:
    program::ReminderProgram& With(const Rows& rows) {
        // Replaces the whole table, so a test that also calls Started() does that first and fills
        // the rows afterwards.
        Program().Table() = TableOf(rows);
        return Program();
    }
};

TEST_F(FailingCellShown, AfterTheReportOfAnUpdate) {
    WriteSettings();
    Started();
    With({Good, {"x", "", "", "", "B", "", ""}}).UpdateDesktop();
    // An assertion, not an expectation, because reports[0] is read below.
    ASSERT_EQ(screen.reports.size(), 1u);
    // The pair is row, then column.
    EXPECT_EQ(screen.selectedCells, (std::vector<std::pair<int, int>>{{2, ColDay}}));
    // Shown after the report, which names the cell.
    EXPECT_EQ(screen.calls.back(), "select cell");
    EXPECT_EQ(screen.reports[0],
              program::ErrorReportText("Строка 2, «День»: «x» — не целое число"));
}

TEST_F(FailingCellShown, AfterTheReportOfARowOperation) {
    With({Good, {"x", "", "", "", "B", "15.03.2025", "Да"}})
        .RowOperationChosen(RowOperation::MarkDone, 2);
    // The whole list is compared, so an extra call or a different order fails too.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"refresh", "report", "select cell"}));
    EXPECT_EQ(screen.selectedCells, (std::vector<std::pair<int, int>>{{2, ColDay}}));
}

TEST_F(FailingCellShown, NotForAFailureOfAnotherKind) {
    // The table was filled with one row and the operation names row 2. That failure is reported,
    // but no cell's text accounts for it, so no "select cell" follows.
    With({Good}).RowOperationChosen(RowOperation::Delete, 2);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"refresh", "report"}));
}

TEST_F(FailingCellShown, NotWhenTheUserEndsTheProgram) {
    // Set before the operation, since the report is answered while the operation runs. The day "x"
    // would otherwise lead to "select cell", as in the test of a row operation above.
    screen.reportChoice = program::ErrorReportChoice::EndProgram;
    With({{"x", "", "", "", "B", "15.03.2025", "Да"}})
        .RowOperationChosen(RowOperation::MarkDone, 1);
    // The message tells where the edited events were kept.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"refresh", "report", "message", "end"}));
}

} // namespace
} // namespace ternak::testing
