/*
 * Checks the text grid that holds the events: how it grows, shrinks, moves rows and refuses bad
 * indexes. Row 0 is the header and event rows start at 1, while cells are addressed column first.
 * Each test builds its own table, so no state passes between them.
 */
#include "common/errors.h"
#include "events/event_table.h"
#include "table_builder.h"

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::RowAt;
using testing::TableOf;

TEST(EventTable, DesignHasTheHeaderAndTwoEmptyRows) {
    const EventTable table = EventTable::Design();
    ASSERT_EQ(table.RowCount(), 3);
    ASSERT_EQ(table.ColCount(), 7);
    EXPECT_EQ(table.Cells(ColDay, 0), "День");
    EXPECT_EQ(table.Cells(ColLeadDays, 0), "за ...(дн)");
    EXPECT_EQ(table.Cells(ColActive, 0), "Активно");
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(table.Cells(c, 1), "");
        EXPECT_EQ(table.Cells(c, 2), "");
    }
}

TEST(EventTable, RowCountAppendsEmptyRowsAndCutsAtTheEnd) {
    EventTable table = TableOf({{"1", "", "", "", "a", "", ""}, {"2", "", "", "", "b", "", ""}});
    table.SetRowCount(5);
    EXPECT_EQ(table.Cells(ColName, 2), "b");
    EXPECT_EQ(table.Cells(ColName, 4), "");
    table.SetRowCount(2);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cells(ColName, 1), "a");
    // The header cannot be cut away: asking for 0 rows still leaves 1.
    table.SetRowCount(0);
    EXPECT_EQ(table.RowCount(), 1);
}

TEST(EventTable, NeverNarrowerThanTheEventColumns) {
    EventTable table;
    table.SetColCount(3);
    EXPECT_EQ(table.ColCount(), 7);
    table.SetColCount(9);
    table.Cells(8, 0) = "extra";
    EXPECT_EQ(table.ColCount(), 9);
    table.SetRowCount(2);
    EXPECT_EQ(table.Cells(8, 1), "");
}

TEST(EventTable, RowOperationsMoveWholeRows) {
    EventTable table = TableOf({{"1", "", "", "", "a", "", ""},
                                {"2", "", "", "", "b", "", ""},
                                {"3", "", "", "", "c", "", ""}});
    // Rows a, b, c become c, b, a, so deleting row 2 takes out b and brings a up to that place.
    table.ExchangeRows(1, 3);
    EXPECT_EQ(RowAt(table, 1)[ColDay], "3");
    EXPECT_EQ(RowAt(table, 3)[ColName], "a");
    table.DeleteRow(2);
    ASSERT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.Cells(ColName, 2), "a");
    table.InsertRow(1);
    EXPECT_EQ(table.Cells(ColName, 1), "");
    EXPECT_EQ(table.Cells(ColName, 2), "c");
    // Inserting at RowCount is allowed and appends, here at index 4.
    table.InsertRow(table.RowCount());
    EXPECT_EQ(table.RowCount(), 5);
}

TEST(EventTable, IndexOutsideTheTableFails) {
    EventTable table = EventTable::Design();
    const auto fails = [](auto&& call) {
        try {
            call();
        } catch (const IndexError& error) {
            return std::string(error.what()) == "Grid index out of range.";
        }
        return false;
    };
    EXPECT_TRUE(fails([&] { table.Cells(7, 1); }));
    EXPECT_TRUE(fails([&] { table.Cells(-1, 1); }));
    EXPECT_TRUE(fails([&] { table.Cells(0, 3); }));
    EXPECT_TRUE(fails([&] { table.DeleteRow(3); }));
    EXPECT_TRUE(fails([&] { table.DeleteRow(-1); }));
    EXPECT_TRUE(fails([&] { table.ExchangeRows(1, 3); }));
    // With 3 rows, index 3 would still append, so 4 is the first one refused.
    EXPECT_TRUE(fails([&] { table.InsertRow(4); }));
    // The failed calls left the row count as it was.
    EXPECT_EQ(table.RowCount(), 3);
}

} // namespace
} // namespace ternak
