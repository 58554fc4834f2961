/*
 * Tests which events ImportEvents adds to a table, which it counts as already there or skips, and
 * how the rows stand afterwards. The tests build a small table and a reading by hand, run the
 * import and check the counts, the rows or the error raised. The expected dates depend on the
 * context's today, so tests about the ends of months pass their own to ReferenceContext.
 */
#include "calendar/event_import.h"
#include "common/errors.h"
#include "events/table_builder.h"

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::EventRows;
using testing::ReferenceContext;
using testing::Row;
using testing::Rows;
using testing::TableOf;
using testing::Ymd;

// A day alone comes round monthly, a day and month yearly, and a year makes it a single date.
CalendarEvent Event(const char* name, int day, std::optional<int> month = std::nullopt,
                    std::optional<int> year = std::nullopt, int lead = 0) {
    return {name, day, month, year, lead};
}

TEST(ImportEvents, AppendsAndEndsTheEditAsTheGridDoes) {
    EventTable table = TableOf({{"20", "", "", "0", "Старое", "20.03.2025", "Да"},
                                {"", "", "", "", "", "01.01.1900", "Да"}});
    const CalendarReading reading{{Event("Интернет", 5, std::nullopt, std::nullopt, 3),
                                   Event("День рождения: Ann", 8, 3),
                                   Event("Налог", 1, 4, 2025, 2)},
                                  {{"Еженедельно", SkipReason::WeeklyRule, std::nullopt}}};
    const ImportCount count = ImportEvents(table, reading, ReferenceContext());
    EXPECT_EQ(count.imported, 3);
    // This entry came with the reading, already refused as a weekly rule, and is carried into the
    // count.
    EXPECT_EQ(count.skipped.size(), 1u);
    EXPECT_EQ(count.alreadyThere, 0);
    // The rows stand by next date, so the blank one of 01.01.1900 comes first. Day 5 has passed in
    // March and moves to April, and 8 March moves on to 2026.
    EXPECT_EQ(EventRows(table),
              (Rows{{"", "", "", "", "", "01.01.1900", "Да"},
                    {"20", "", "", "0", "Старое", "20.03.2025", "Да"},
                    {"1", "4", "2025", "2", "Налог", "01.04.2025", "Да"},
                    {"5", "", "", "3", "Интернет", "05.04.2025", "Да"},
                    {"8", "3", "", "0", "День рождения: Ann", "08.03.2026", "Да"}}));
}

TEST(ImportEvents, AddsNoEventTwice) {
    // The same name and date parts, written as the user typed them, closed or not.
    EventTable table = TableOf({{"08", "3", "", "5", "A", "08.03.2026", "Нет"},
                                {"8", "3", "2025", "0", "B", "08.03.2025", "Нет"}});
    // The first A matches the row with "08", which reads as 8. B without a year differs from the
    // row of 2025, and A of 2026 from the yearly A, so both are new. The second C matches the
    // first, added by this same import: 3 imported, 2 already there.
    const CalendarReading reading{
        {Event("A", 8, 3), Event("B", 8, 3), Event("A", 8, 3, 2026), Event("C", 1), Event("C", 1)},
        {}};
    const ImportCount count = ImportEvents(table, reading, ReferenceContext());
    EXPECT_EQ(count.imported, 3);
    EXPECT_EQ(count.alreadyThere, 2);
    // Two rows and three new ones make 5 events; RowCount is one higher, as the events start at
    // row 1.
    ASSERT_EQ(table.RowCount(), 6);

    // Importing it all again changes nothing, not even the order.
    const Rows before = EventRows(table);
    const ImportCount again = ImportEvents(table, reading, ReferenceContext());
    EXPECT_EQ(again.imported, 0);
    EXPECT_EQ(again.alreadyThere, 5);
    EXPECT_EQ(EventRows(table), before);
}

// A day the month lacks today gives the month's last day, where the table moves such a row on to;
// a day that no month has is skipped.
TEST(ImportEvents, GivesADayTheMonthLacksItsLastDay) {
    EventTable table = TableOf({});
    const CalendarReading reading{{Event("31st", 31), Event("Leap day", 29, 2), Event("15th", 15),
                                   Event("30 February", 30, 2)},
                                  {}};
    // Both the 31st and 29 February fall on 28.02.2025, the month's last day. 30 February is in no
    // year's calendar, so the last-day rule does not help it.
    const ImportCount inFebruary = ImportEvents(table, reading, ReferenceContext(Ymd(2025, 2, 10)));
    EXPECT_EQ(inFebruary.imported, 3);
    EXPECT_EQ(inFebruary.skipped, (std::vector<SkippedEvent>{
                                      {"30 February", SkipReason::NoNextDateToday, std::nullopt}}));
    EXPECT_EQ(EventRows(table), (Rows{{"15", "", "", "0", "15th", "15.02.2025", "Да"},
                                      {"29", "2", "", "0", "Leap day", "28.02.2025", "Да"},
                                      {"31", "", "", "0", "31st", "28.02.2025", "Да"}}));

    // On the last day itself the next one follows.
    EventTable lastDay = TableOf({});
    // March has a 31st, so that event gets its own day back, while 2026 has no 29 February and the
    // leap day falls on the 28th again.
    ImportEvents(lastDay, CalendarReading{{Event("31st", 31), Event("Leap day", 29, 2)}, {}},
                 ReferenceContext(Ymd(2025, 2, 28)));
    EXPECT_EQ(EventRows(lastDay), (Rows{{"31", "", "", "0", "31st", "31.03.2025", "Да"},
                                        {"29", "2", "", "0", "Leap day", "28.02.2026", "Да"}}));

    EventTable leapYear = TableOf({});
    // In a leap year 29 February is a real date, and January has a 31st, so no row is moved to a
    // last day here.
    const ImportCount in2028 = ImportEvents(leapYear, reading, ReferenceContext(Ymd(2028, 1, 10)));
    EXPECT_EQ(in2028.imported, 3);
    EXPECT_EQ(EventRows(leapYear), (Rows{{"15", "", "", "0", "15th", "15.01.2028", "Да"},
                                         {"31", "", "", "0", "31st", "31.01.2028", "Да"},
                                         {"29", "2", "", "0", "Leap day", "29.02.2028", "Да"}}));
}

TEST(ImportEvents, LeavesTheTableAloneWhenNothingIsNew) {
    // Not even put in order: the table is as it was.
    EventTable table = TableOf(
        {{"20", "", "", "0", "B", "20.03.2025", ""}, {"5", "", "", "0", "A", "05.04.2025", "Да"}});
    // The first row's empty flag is what putting the table in order would fill in, so it must
    // still be empty afterwards.
    const Rows before = EventRows(table);
    const ImportCount count =
        ImportEvents(table, CalendarReading{{Event("A", 5)}, {}}, ReferenceContext());
    EXPECT_EQ(count.imported, 0);
    EXPECT_EQ(count.alreadyThere, 1);
    EXPECT_EQ(EventRows(table), before);
}

TEST(ImportEvents, RaisesWhatPuttingInOrderRaises) {
    // The day "x" is no number. Event A is new, so the table gets put in order, and the row that
    // was there before raises the error.
    EventTable table = TableOf({{"x", "", "", "0", "Broken", "", ""}});
    EXPECT_THROW(ImportEvents(table, CalendarReading{{Event("A", 5)}, {}}, ReferenceContext()),
                 ConversionError);
}

} // namespace
} // namespace ternak
