/*
 * Checks the operations on a single event row, from inserting and deleting to closing, reopening
 * and finishing an edit. Those that change a date or flag write the row and then normalise the
 * whole table, which can move the row, so a row index may mean another event after the call. An
 * error leaves earlier writes in place. Whether the caller's changed flag is set by then differs
 * between operations, and the failure tests pin that down. ReferenceContext puts today at
 * 15.03.2025.
 */
#include "common/errors.h"
#include "events/row_operations.h"
#include "table_builder.h"

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::ReferenceContext;
using testing::Row;
using testing::RowAt;
using testing::TableOf;
using testing::Ymd;

// Joins name, next date and flag with "@", so one comparison covers the three; the day, month and
// year cells are not included.
std::string NameAndDate(const EventTable& table, int r) {
    return table.Cells(ColName, r) + "@" + table.Cells(ColNextDate, r) + "@" +
           table.Cells(ColActive, r);
}

TEST(InsertEventRow, OpensAnEmptyRowAndLeavesTheFlagAlone) {
    EventTable table = TableOf({{"1", "", "", "", "A", "", ""}, {"2", "", "", "", "B", "", ""}});
    InsertEventRow(table, 1);
    ASSERT_EQ(table.RowCount(), 4);
    EXPECT_EQ(RowAt(table, 1), Row{});
    EXPECT_EQ(table.Cells(ColName, 2), "A");
    EXPECT_EQ(table.Cells(ColName, 3), "B");
    InsertEventRow(table, 4);
    EXPECT_EQ(table.RowCount(), 5);
    EXPECT_EQ(RowAt(table, 4), Row{});
    // Index 0 would push the header down, and 6 lies past the append position 5.
    EXPECT_THROW(InsertEventRow(table, 0), IndexError);
    EXPECT_THROW(InsertEventRow(table, 6), IndexError);
}

TEST(DeleteEventRow, SetsTheFlagBeforeItFails) {
    EventTable table = TableOf({{"1", "", "", "", "A", "", ""}, {"2", "", "", "", "B", "", ""}});
    bool changed = false;
    DeleteEventRow(table, 1, changed);
    EXPECT_TRUE(changed);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cells(ColName, 1), "B");

    changed = false;
    try {
        // Row 2 no longer exists, so this throws, yet changed is already true: a caller that
        // catches the error still finds it set.
        DeleteEventRow(table, 2, changed);
        FAIL() << "no error";
    } catch (const IndexError& error) {
        EXPECT_STREQ(error.what(), "Grid index out of range.");
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(table.RowCount(), 2);
}

TEST(MarkEventDone, MovesTheDateOnAndNormalises) {
    EventTable table = TableOf({{"15", "", "", "", "monthly", "15.03.2025", "Да"},
                                {"", "", "2026", "", "year only", "15.03.2025", "Да"},
                                {"", "", "", "", "", "", ""}});
    bool changed = false;
    // The monthly event falls on its stored date, 15.03.2025, so it moves on to 15.04.2025. The
    // nameless row receives 01.01.1900 and the default flag from the normalisation.
    MarkEventDone(table, 1, ReferenceContext(), changed);
    EXPECT_TRUE(changed);
    // Normalised: the nameless row leads, the monthly one now falls after the other.
    EXPECT_EQ(NameAndDate(table, 1), "@01.01.1900@Да");
    EXPECT_EQ(NameAndDate(table, 2), "year only@15.03.2025@Да");
    EXPECT_EQ(NameAndDate(table, 3), "monthly@15.04.2025@Да");
    // Index 2 now means "year only". Its day and month come from the stored 15.03.2025, which with
    // the year 2026 gives 15.03.2026.
    MarkEventDone(table, 2, ReferenceContext(), changed);
    EXPECT_EQ(NameAndDate(table, 2), "monthly@15.04.2025@Да");
    EXPECT_EQ(NameAndDate(table, 3), "year only@15.03.2026@Да");
}

TEST(MarkEventDone, AFailureInTheComputationChangesNothing) {
    EventTable table = TableOf({{"31", "", "", "", "x", "28.02.2025", "Да"}});
    const EventTable before = table;
    bool changed = false;
    // Blank month and year come from the stored 28.02.2025, so day 31 gives no valid date. This
    // happens before the first write, hence the unset flag.
    EXPECT_THROW(MarkEventDone(table, 1, ReferenceContext(), changed), ConversionError);
    EXPECT_FALSE(changed);
    EXPECT_EQ(RowAt(table, 1), RowAt(before, 1));
}

TEST(MarkEventDone, AFailureInTheNormalisationKeepsTheNewDateAndTheFlag) {
    EventTable table = TableOf(
        {{"15", "", "", "", "ok", "15.03.2025", "Да"}, {"29", "2", "", "", "leap", "", ""}});
    bool changed = false;
    // Row 1 is computed and written and changed is set first. The normalisation then reaches row
    // 2, where 29 February does not exist in 2025, and stops before the ordering.
    EXPECT_THROW(MarkEventDone(table, 1, ReferenceContext(), changed), ConversionError);
    EXPECT_TRUE(changed);
    EXPECT_EQ(table.Cells(ColNextDate, 1), "15.04.2025");
}

TEST(CloseEvent, DatesTheRowTodayAndMovesItDown) {
    EventTable table = TableOf({{"20", "", "", "", "A", "20.03.2025", "Да"},
                                {"", "", "", "", "B", "01.05.2025", "Да"},
                                {"", "", "", "", "", "", ""}});
    bool changed = false;
    // Closing writes today's date and "Нет", then the normalisation exchanges row 1 with row 3,
    // the lowest open row.
    CloseEvent(table, 1, ReferenceContext(), changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(NameAndDate(table, 3), "A@15.03.2025@Нет");

    // A row without a name gets its fixed date back at once.
    CloseEvent(table, 1, ReferenceContext(), changed);
    EXPECT_EQ(NameAndDate(table, 2), "@01.01.1900@Нет");
}

TEST(CloseEvent, AFailureInTheNormalisationLeavesItsWritesInPlace) {
    EventTable table =
        TableOf({{"", "", "", "", "A", "20.03.2025", "Да"}, {"31", "", "", "", "bad", "", ""}});
    bool changed = false;
    // Today is 28.02.2025 here, so day 31 of the second row has no date in February. The error
    // comes before closed rows move, so A is still in row 1.
    EXPECT_THROW(CloseEvent(table, 1, {Ymd(2025, 2, 28), DateFormat::Reference()}, changed),
                 ConversionError);
    EXPECT_TRUE(changed);
    EXPECT_EQ(NameAndDate(table, 1), "A@28.02.2025@Нет");
}

TEST(ReopenEvent, ComputesTheDateFromToday) {
    EventTable table = TableOf({{"10", "", "", "", "A", "01.01.2025", "Нет"}});
    bool changed = false;
    ReopenEvent(table, 1, ReferenceContext(), changed);
    EXPECT_TRUE(changed);
    // 10 March is already past, so the date becomes 10 April. Measured against the stored
    // 01.01.2025 it would have stayed at 10.03.2025; the old date is emptied first, as the failure
    // case below shows.
    EXPECT_EQ(NameAndDate(table, 1), "A@10.04.2025@Да");
}

TEST(ReopenEvent, AFailureLeavesTheFlagUnchanged) {
    EventTable table = TableOf({{"29", "2", "", "", "leap", "01.01.2025", "Нет"}});
    bool changed = false;
    EXPECT_THROW(ReopenEvent(table, 1, ReferenceContext(), changed), ConversionError);
    EXPECT_FALSE(changed);
    // The old date was emptied and the row marked "Да" before the computation failed; changed is
    // set only later.
    EXPECT_EQ(NameAndDate(table, 1), "leap@@Да");
}

TEST(ChangeNextDate, WritesThePickedDateAndLeavesTheFlagAlone) {
    EventTable table = TableOf(
        {{"", "", "", "", "A", "5.3.2025", "Да"}, {"", "", "", "", "B", "10.03.2025", "Да"}});
    Date offered{};
    ChangeNextDate(table, 1, ReferenceContext(), [&](Date initial) {
        offered = initial;
        return initial; // cancelled
    });
    // The typed 5.3.2025 reads as 5 March. Returning the offered date stands for cancelling, yet
    // the text is still rewritten in the format of the context, with two-digit day and month.
    EXPECT_EQ(offered, Ymd(2025, 3, 5));
    EXPECT_EQ(NameAndDate(table, 1), "A@05.03.2025@Да");

    ChangeNextDate(table, 1, ReferenceContext(), [](Date) { return Ymd(2025, 6, 1); });
    EXPECT_EQ(NameAndDate(table, 2), "A@01.06.2025@Да");

    // A row without a name keeps its fixed date whatever is picked.
    InsertEventRow(table, 3);
    table.Cells(ColNextDate, 3) = "01.01.1900";
    ChangeNextDate(table, 3, ReferenceContext(), [](Date) { return Ymd(2030, 1, 1); });
    EXPECT_EQ(NameAndDate(table, 1), "@01.01.1900@Да");
}

TEST(ChangeNextDate, AnUnreadableDateFailsBeforeTheDialog) {
    EventTable table = TableOf({{"", "", "", "", "", "", ""}});
    bool asked = false;
    try {
        ChangeNextDate(table, 1, ReferenceContext(), [&](Date d) {
            asked = true;
            return d;
        });
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "\"\" is not a valid date format");
    }
    EXPECT_FALSE(asked);
}

TEST(ChangeNextDate, StaysWithItsEventWhenTheTableIsReorderedMeanwhile) {
    EventTable table = TableOf(
        {{"", "", "", "", "A", "01.04.2025", "Да"}, {"", "", "", "", "B", "01.05.2025", "Да"}});
    ChangeNextDate(table, 1, ReferenceContext(), [&](Date) {
        table.ExchangeRows(1, 2); // the hourly update reorders while the dialog is open
        return Ymd(2025, 4, 2);
    });
    // The pick went to A, which stood in row 2 by then, and the ordering brought it back to row 1.
    EXPECT_EQ(NameAndDate(table, 1), "A@02.04.2025@Да");
    EXPECT_EQ(NameAndDate(table, 2), "B@01.05.2025@Да");

    ChangeNextDate(table, 2, ReferenceContext(), [&](Date) {
        table.DeleteRow(2);
        return Ymd(2025, 1, 1);
    });
    // The event was deleted while the dialog was open, so the picked date is dropped and A keeps
    // its own.
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(NameAndDate(table, 1), "A@02.04.2025@Да");
}

// Every operation on a row without a name works under every date format: its "01.01.1900"
// reads, and the normalisation after it puts the text back.
TEST(RowOperations, WorkOnARowWithoutANameUnderEveryFormat) {
    const DateFormat formats[] = {
        {"MM/dd/yy", '/'}, {"M/d/yyyy", '/'}, {"yyyy-MM-dd", '-'}, {"dd.MM.yyyy", '.'}};
    for (const DateFormat& format : formats) {
        SCOPED_TRACE(format.pattern);
        const DateContext context{Ymd(2025, 3, 15), format};
        EventTable table = TableOf({{"", "", "", "", "", "01.01.1900", "Да"}});
        bool changed = false;
        // With blank parts the computed date is a month after 1 January 1900, and the
        // normalisation overwrites it with the fixed text.
        MarkEventDone(table, 1, context, changed);
        EXPECT_EQ(NameAndDate(table, 1), "@01.01.1900@Да");
        Date offered{};
        ChangeNextDate(table, 1, context, [&](Date initial) {
            offered = initial;
            return Ymd(2030, 1, 1);
        });
        EXPECT_EQ(offered, Ymd(1900, 1, 1));
        EXPECT_EQ(NameAndDate(table, 1), "@01.01.1900@Да");
        CloseEvent(table, 1, context, changed);
        EXPECT_EQ(NameAndDate(table, 1), "@01.01.1900@Нет");
        ReopenEvent(table, 1, context, changed);
        EXPECT_EQ(NameAndDate(table, 1), "@01.01.1900@Да");
    }
}

TEST(FinishRowEdit, FlagsAndOrdersANamedRowWithoutAFlagOnly) {
    EventTable table = TableOf({{"20", "", "", "", "later", "20.03.2025", "Да"},
                                {"", "", "", "", "", "", ""},
                                {"16", "", "", "", " ", "", ""},
                                {"16", "", "", "", "flagged", "", "Нет"}});
    // Without a name, or with a flag, the row stays as typed and nothing is put in order.
    EXPECT_FALSE(FinishRowEdit(table, 2, ReferenceContext()));
    EXPECT_FALSE(FinishRowEdit(table, 4, ReferenceContext()));
    EXPECT_EQ(NameAndDate(table, 2), "@@");
    EXPECT_EQ(NameAndDate(table, 4), "flagged@@Нет");
    // A name of blanks counts as a name.
    EXPECT_TRUE(FinishRowEdit(table, 3, ReferenceContext()));
    // The normalisation runs over the whole table, so the nameless row, left alone by the earlier
    // call, now gets its date and flag as well.
    EXPECT_EQ(NameAndDate(table, 1), "@01.01.1900@Да");
    EXPECT_EQ(NameAndDate(table, 2), " @16.03.2025@Да");
    EXPECT_EQ(NameAndDate(table, 3), "later@20.03.2025@Да");
}

// The empty row of a first start is flagged and held at "01.01.1900": named, it gets its date.
TEST(FinishRowEdit, OrdersANamedRowStillHeldAtTheNamelessDate) {
    EventTable table = TableOf({{"20", "", "", "", "later", "20.03.2025", "Да"},
                                {"", "", "", "", "", "01.01.1900", "Да"},
                                {"18", "", "", "", "named", "01.01.1900", "Нет"}});
    EXPECT_FALSE(FinishRowEdit(table, 2, ReferenceContext()));
    EXPECT_EQ(NameAndDate(table, 2), "@01.01.1900@Да");
    table.Cells(ColName, 2) = "first";
    // The row already has a flag, but a name together with 01.01.1900 is enough to normalise. No
    // day is typed, so the date is one month after today.
    EXPECT_TRUE(FinishRowEdit(table, 2, ReferenceContext()));
    EXPECT_EQ(NameAndDate(table, 1), "later@20.03.2025@Да");
    EXPECT_EQ(NameAndDate(table, 2), "first@15.04.2025@Да");
    // Its flag stays as it was.
    EXPECT_EQ(NameAndDate(table, 3), "named@18.03.2025@Нет");
}

TEST(FinishRowEdit, KeepsTheFlagWhenTheOrderingFails) {
    EventTable table = TableOf({{"29", "2", "", "", "leap", "", ""}});
    EXPECT_THROW(FinishRowEdit(table, 1, ReferenceContext()), ConversionError);
    // The flag was written by FinishRowEdit itself: the normalisation would set it only after
    // computing the date, which failed.
    EXPECT_EQ(NameAndDate(table, 1), "leap@@Да");
}

// Done needs an open row with at least one date part blank after trimming, since a complete date
// does not recur. Close and reopen depend on the flag alone, and only the exact "Нет" counts as
// closed: "да" and an empty flag are open.
TEST(RowActionStateOf, FollowsTheFlagAndTheTrimmedDateParts) {
    struct Case {
        Row row;
        bool done, close, reopen;
    };
    for (const Case& c : {
             Case{{"", "", "", "", "x", "", "Нет"}, false, false, true},
             Case{{"1", "1", "2025", "", "x", "", "Да"}, false, true, false},
             Case{{" 5 ", "3", "2025", "", "x", "", "Да"}, false, true, false},
             Case{{"5", "3", " ", "", "x", "", "Да"}, true, true, false},
             Case{{"5", "3", "", "", "x", "", "да"}, true, true, false},
             Case{{"", "", "", "", "", "", ""}, true, true, false},
         }) {
        const RowActionState state = RowActionStateOf(TableOf({c.row}), 1);
        EXPECT_EQ(state.doneEnabled, c.done) << c.row[ColDay] << "|" << c.row[ColActive];
        EXPECT_EQ(state.closeEnabled, c.close);
        EXPECT_EQ(state.reopenEnabled, c.reopen);
        EXPECT_TRUE(state.eventEnabled);
    }
}

} // namespace
} // namespace ternak
