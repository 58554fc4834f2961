/*
 * Checks the iCalendar text that ICalendarOfTable makes from a table, in two ways. Some checks
 * unfold the text, split it into lines and compare those with a given prefix, which pins down
 * dates, rules, alarms and UIDs as other programs see them. Others send the text back through
 * ReadICalendar, and mostly on through ImportEvents into an empty table, and compare what arrives.
 * Where a text is read back, reader and writer get the same day, since start dates and past events
 * depend on it.
 */
#include "calendar/event_import.h"
#include "calendar/icalendar_reader.h"
#include "calendar/icalendar_writer.h"
#include "common/errors.h"
#include "events/normalize.h"
#include "events/table_builder.h"

#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::EventRows;
using testing::ReferenceContext;
using testing::Row;
using testing::Rows;
using testing::TableOf;
using testing::Ymd;

// The text unfolded, as lines.
std::vector<std::string> Lines(std::string text) {
    // In iCalendar a line break followed by a blank or a tab is a fold, not an end. Folds are
    // taken out before the split, or a long name would be torn into several lines.
    text = std::regex_replace(text, std::regex("\r\n[ \t]"), "");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Keeps the order of the text, so a result lists the events in the order they were written. The
// prefix is plain text: DTSTART also finds lines that go on with parameters, such as
// DTSTART;VALUE=DATE. No match gives an empty list, which is what a one-time event's rule is
// checked against.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : Lines(text)) {
        if (line.starts_with(prefix)) {
            found.push_back(line);
        }
    }
    return found;
}

TEST(ICalendarOfTable, WritesEachNamedRowAsAnEvent) {
    // The cells are day, month, year, lead days, name, next date and whether the row is open
    // ("Да") or closed ("Нет"). Five rows give four events, because the fourth has no name.
    const EventTable table = TableOf({{"5", "", "", "3", "Интернет; связь", "05.04.2025", "Да"},
                                      {"8", "3", "", "0", "8 марта", "08.03.2026", "Да"},
                                      {"1", "4", "2025", "2", "Налог", "", ""},
                                      {"", "", "", "", "", "01.01.1900", "Да"},
                                      {"10", "", "", "1", "Закрыто", "12.03.2025", "Нет"}});
    const std::string text = ICalendarOfTable(table, ReferenceContext());
    const std::vector<std::string> lines = Lines(text);
    // front() and back() need at least one line, so an empty result stops the test here.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "BEGIN:VCALENDAR");
    EXPECT_EQ(lines.back(), "END:VCALENDAR");
    // In the table's order once put in order: the one-time event comes first.
    EXPECT_EQ(LinesStartingWith(text, "SUMMARY:"),
              (std::vector<std::string>{"SUMMARY:Налог", "SUMMARY:Интернет\\; связь",
                                        "SUMMARY:8 марта", "SUMMARY:Закрыто"}));
    // The closed row holds 12.03.2025, yet its event starts on its own day: 10 March is past on 15
    // March 2025, so it becomes 10 April.
    EXPECT_EQ(
        LinesStartingWith(text, "DTSTART"),
        (std::vector<std::string>{"DTSTART;VALUE=DATE:20250401", "DTSTART;VALUE=DATE:20250405",
                                  "DTSTART;VALUE=DATE:20260308", "DTSTART;VALUE=DATE:20250410"}));
    // Three rules for four events: the one-time event has none, and the closed row keeps its own.
    EXPECT_EQ(LinesStartingWith(text, "RRULE"),
              (std::vector<std::string>{"RRULE:FREQ=MONTHLY", "RRULE:FREQ=YEARLY",
                                        "RRULE:FREQ=MONTHLY"}));
    // A lead of 2 days becomes -P2D, a duration before the start. A lead of 0 still gets an alarm,
    // written PT0S.
    EXPECT_EQ(
        LinesStartingWith(text, "TRIGGER"),
        (std::vector<std::string>{"TRIGGER:-P2D", "TRIGGER:-P3D", "TRIGGER:PT0S", "TRIGGER:-P1D"}));
    EXPECT_EQ(LinesStartingWith(text, "STATUS"), (std::vector<std::string>{"STATUS:CANCELLED"}));
    // The stamp is the context's day at midnight UTC, not the time of the run, so it can be
    // compared exactly.
    EXPECT_EQ(LinesStartingWith(text, "DTSTAMP"),
              std::vector<std::string>(4, "DTSTAMP:20250315T000000Z"));
}

// Calendar programs match events by UID, so a later export has to carry the same ones, or known
// events would show up as new. Lead days, next date, the open mark and today must therefore not
// enter into it.
TEST(ICalendarOfTable, KeepsEachEventsUidAndGivesEachEventItsOwn) {
    const auto uids = [](const EventTable& table, Date today) {
        return LinesStartingWith(ICalendarOfTable(table, ReferenceContext(today)), "UID:");
    };
    // The first two rows are alike in each cell and still need different UIDs, or a calendar
    // program would take them for one event.
    const std::vector<std::string> first = uids(TableOf({{"5", "", "", "3", "A", "", ""},
                                                         {"5", "", "", "3", "A", "", ""},
                                                         {"5", "", "", "3", "B", "", ""}}),
                                                Ymd(2025, 3, 15));
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[0], first[2]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_TRUE(std::regex_match(first[2], std::regex("UID:[0-9a-f]{16}@ternak"))) << first[2];

    // Another day, other lead days, done or closed: still the same events.
    const std::vector<std::string> later =
        uids(TableOf({{"5", "", "", "7", "A", "05.06.2025", "Нет"},
                      {"5", "", "", "3", "A", "05.05.2025", "Да"},
                      {"5", "", "", "0", "B", "05.05.2025", "Да"}}),
             Ymd(2025, 4, 20));
    // Compared as sets, because events are written in the table's order, which the changed dates
    // and the closed row can alter.
    EXPECT_EQ(std::set(later.begin(), later.end()), std::set(first.begin(), first.end()));
    // B on the 6th is another event than B on the 5th, so the day does enter into the UID.
    EXPECT_NE(uids(TableOf({{"6", "", "", "3", "B", "", ""}}), Ymd(2025, 3, 15))[0], first[2]);
}

TEST(ICalendarOfTable, ReadsBackAsTheSameTable) {
    // Rows that are hard to carry over: a semicolon and quotes in a name, 29 February, a one-time
    // event due today, and a name well past the 75 bytes at which iCalendar lines are folded.
    EventTable table =
        TableOf({{"5", "", "", "3", "Интернет; \"связь\"", "", ""},
                 {"29", "2", "", "0", "Високосный", "", ""},
                 {"1", "4", "2028", "2", "Налог", "", ""},
                 {"10", "2", "2028", "0", "Сегодня", "", ""},
                 {"31", "12", "", "14", std::string(200, 'x') + " длинное имя", "", ""}});
    const auto context = ReferenceContext(Ymd(2028, 2, 10));
    // The cells above leave next date and open mark empty, while import fills them in. Without
    // this step the rows compared at the end would differ in those cells.
    NormalizeEvents(table, context);
    const std::string text = ICalendarOfTable(table, context);

    EventTable readBack = TableOf({});
    const ImportCount count =
        ImportEvents(readBack, ReadICalendar(text, "export.ics", context.today), context);
    // The event of 10 February 2028 is due today and not past, so it has to be among the five.
    EXPECT_EQ(count.imported, 5);
    EXPECT_TRUE(count.skipped.empty());
    EXPECT_EQ(EventRows(readBack), EventRows(table));
}

// row is both the input and the expected result, so its cells must stand just as import leaves
// them, next date and open mark included.
struct RoundTripCase {
    const char* what;
    Date today;
    // The row, open, its next date the first of its days after today.
    Row row;
    const char* start;
    // Null for a row that comes once and so has no RRULE line.
    const char* rule;
};

// Each row is written as its own day, a month that lacks it standing in with its last day, as
// other calendars read it; a closed row as an open one would be, whatever day it was closed on.
// Import reads every open one back as the same row.
TEST(ICalendarOfTable, WritesEachRowsOwnDayAndReadsItBack) {
    // A plain FREQ=MONTHLY starting on 28 February would repeat on the 28th, and one starting on a
    // 31st would pass over shorter months. So the 31st is written as BYMONTHDAY=-1, the last day
    // of each month. The 30th is written as 28,29,30 with BYSETPOS=-1, the last of these the month
    // has: the 28th in February 2025, the 30th in April. The rule does not depend on the month of
    // the start, which lets the reader tell the row's own day from it.
    for (const RoundTripCase& c : {
             RoundTripCase{"monthly",
                           Ymd(2025, 2, 20),
                           {"5", "", "", "3", "A", "05.03.2025", "Да"},
                           "DTSTART;VALUE=DATE:20250305",
                           "RRULE:FREQ=MONTHLY"},
             RoundTripCase{"monthly 31st in February",
                           Ymd(2025, 2, 20),
                           {"31", "", "", "0", "A", "28.02.2025", "Да"},
                           "DTSTART;VALUE=DATE:20250228",
                           "RRULE:FREQ=MONTHLY;BYMONTHDAY=-1"},
             RoundTripCase{"monthly 31st in April",
                           Ymd(2025, 4, 10),
                           {"31", "", "", "0", "A", "30.04.2025", "Да"},
                           "DTSTART;VALUE=DATE:20250430",
                           "RRULE:FREQ=MONTHLY;BYMONTHDAY=-1"},
             RoundTripCase{"monthly 31st in March",
                           Ymd(2025, 3, 10),
                           {"31", "", "", "0", "A", "31.03.2025", "Да"},
                           "DTSTART;VALUE=DATE:20250331",
                           "RRULE:FREQ=MONTHLY;BYMONTHDAY=-1"},
             RoundTripCase{"monthly 30th in February",
                           Ymd(2025, 2, 20),
                           {"30", "", "", "0", "A", "28.02.2025", "Да"},
                           "DTSTART;VALUE=DATE:20250228",
                           "RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1"},
             RoundTripCase{"monthly 29th in February",
                           Ymd(2025, 2, 20),
                           {"29", "", "", "1", "A", "28.02.2025", "Да"},
                           "DTSTART;VALUE=DATE:20250228",
                           "RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1"},
             RoundTripCase{"yearly",
                           Ymd(2025, 2, 20),
                           {"8", "3", "", "0", "A", "08.03.2025", "Да"},
                           "DTSTART;VALUE=DATE:20250308",
                           "RRULE:FREQ=YEARLY"},
             RoundTripCase{"yearly 29 February in a common year",
                           Ymd(2025, 2, 20),
                           {"29", "2", "", "7", "A", "28.02.2025", "Да"},
                           "DTSTART;VALUE=DATE:20250228",
                           "RRULE:FREQ=YEARLY;BYMONTHDAY=28,29;BYMONTH=2;BYSETPOS=-1"},
             RoundTripCase{"yearly 29 February in a leap year",
                           Ymd(2028, 2, 10),
                           {"29", "2", "", "0", "A", "29.02.2028", "Да"},
                           "DTSTART;VALUE=DATE:20280229",
                           "RRULE:FREQ=YEARLY;BYMONTHDAY=28,29;BYMONTH=2;BYSETPOS=-1"},
             RoundTripCase{"once",
                           Ymd(2025, 2, 20),
                           {"1", "4", "2025", "2", "A", "01.04.2025", "Да"},
                           "DTSTART;VALUE=DATE:20250401",
                           nullptr},
         }) {
        const auto context = ReferenceContext(c.today);
        const std::string text = ICalendarOfTable(TableOf({c.row}), context);
        EXPECT_EQ(LinesStartingWith(text, "DTSTART"), std::vector<std::string>{c.start}) << c.what;
        EXPECT_EQ(LinesStartingWith(text, "RRULE"),
                  c.rule ? std::vector<std::string>{c.rule} : std::vector<std::string>{})
            << c.what;
        EventTable readBack = TableOf({});
        const ImportCount count =
            ImportEvents(readBack, ReadICalendar(text, "export.ics", c.today), context);
        EXPECT_TRUE(count.skipped.empty()) << c.what;
        EXPECT_EQ(EventRows(readBack), Rows{c.row}) << c.what;

        // Closed today, which is no day of it.
        Row closed = c.row;
        // Written as cell text in the context's format, like the other dates. Closing the monthly
        // 5th on 20.02.2025 must not move its start, which stays 20250305.
        closed[ColNextDate] = FormatDateText(c.today, context.format);
        closed[ColActive] = "Нет";
        const std::string closedText = ICalendarOfTable(TableOf({closed}), context);
        EXPECT_EQ(LinesStartingWith(closedText, "DTSTART"), std::vector<std::string>{c.start})
            << c.what;
        EXPECT_EQ(LinesStartingWith(closedText, "RRULE"), LinesStartingWith(text, "RRULE"))
            << c.what;
        // The event of a closed row is marked as cancelled, so the reader skips it and the row
        // does not come back.
        const CalendarReading reading = ReadICalendar(closedText, "export.ics", c.today);
        ASSERT_EQ(reading.skipped.size(), 1u) << c.what;
        EXPECT_EQ(reading.skipped[0].reason, SkipReason::Cancelled) << c.what;
    }
}

// Any lead days a cell holds, either sign: the alarm rings that many days before the date, or
// after it for a negative lead, up to some 91,000 years either way; import reads it back.
TEST(ICalendarOfTable, WritesEveryLeadACellHolds) {
    struct LeadCase {
        const char* cell;
        const char* trigger;
        // Differs from the cell where the lead is cut, and is 0 for a negative lead, since an
        // alarm after the start asks for no days ahead.
        int readBack;
    };
    // Leads are cut at 33554431 days, which is 2^25 - 1, in both directions; 33554432 is the first
    // value past that. The last two cells are the ends of a 32-bit int, and -2147483648 has no
    // positive counterpart there, so turning its sign must not overflow.
    for (const LeadCase& c :
         {LeadCase{"30000", "TRIGGER:-P30000D", 30000}, LeadCase{"-3", "TRIGGER:P3D", 0},
          LeadCase{"33554432", "TRIGGER:-P33554431D", 33554431},
          LeadCase{"2147483647", "TRIGGER:-P33554431D", 33554431},
          LeadCase{"-2147483648", "TRIGGER:P33554431D", 0}}) {
        const EventTable table = TableOf({{"5", "", "", c.cell, "A", "", ""}});
        const auto context = ReferenceContext();
        const std::string text = ICalendarOfTable(table, context);
        EXPECT_EQ(LinesStartingWith(text, "TRIGGER"), std::vector<std::string>{c.trigger})
            << c.cell;
        const CalendarReading reading = ReadICalendar(text, "export.ics", context.today);
        ASSERT_EQ(reading.events.size(), 1u) << c.cell;
        EXPECT_EQ(reading.events[0].leadDays, c.readBack) << c.cell;
    }
}

// One such cell stops the whole export with an exception. "drei" is no number, and 31 February is
// a day no year has, unlike 29 February, which is written as the 28th in common years.
TEST(ICalendarOfTable, RaisesForCellsItCannotRead) {
    EXPECT_THROW(
        ICalendarOfTable(TableOf({{"5", "", "", "drei", "A", "", ""}}), ReferenceContext()),
        ConversionError);
    EXPECT_THROW(ICalendarOfTable(TableOf({{"31", "2", "", "0", "A", "", ""}}), ReferenceContext()),
                 ConversionError);
}

} // namespace
} // namespace ternak
