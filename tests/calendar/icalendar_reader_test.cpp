/*
 * Checks how iCalendar text is read into table rows, and how a text is told to be a calendar or an
 * address book. Most cases take one path: CalendarWith wraps a few property lines into a whole
 * calendar, ReadICalendar reads it as of a fixed day, and the reading is compared with one
 * expected event or one reason for leaving the event out. The zone cases put a LocalZone in place
 * before they read, since the reader takes no zone as an argument. The last test goes through
 * ReadCalendarText, which judges the text itself and throws Error when it is of neither kind.
 */
#include "calendar/calendar_file.h"
#include "calendar/icalendar_reader.h"
#include "calendar/local_zone.h"
#include "common/errors.h"
#include "events/table_builder.h"
#include "reading_expectation.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::Ymd;

// The dates in the cases are chosen around this day, so it cannot move alone: a one-time event on
// 20250314 is past and skipped, one on 20250315 still counts. The reader gets the day as an
// argument, so the results do not hang on the clock.
const Date Today = Ymd(2025, 3, 15);

// One VEVENT in a calendar, its lines given without their ends.
std::string CalendarWith(const std::string& eventLines) {
    // UID and DTSTAMP are the same for each call, so a case names just the properties it is about.
    // Texts joined from two calls hold events with equal UIDs, and the tests that do this still
    // expect both to be counted.
    std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\nBEGIN:VEVENT\r\n"
        "UID:test@example.com\r\nDTSTAMP:19970901T130000Z\r\n";
    std::size_t start = 0;
    // Splits at '\n' alone: a '\r' or a NUL inside a line is carried into the calendar, which
    // later tests use. Empty input adds no line, and a '\n' at the very end adds no empty one,
    // because start then equals the size.
    while (start < eventLines.size()) {
        const std::size_t end = eventLines.find('\n', start);
        // Without a further '\n' end is npos, and substr cuts the huge count end - start down to
        // what is left of the string.
        text += eventLines.substr(start, end - start) + "\r\n";
        // npos + 1 would wrap to 0 and begin again at the first line for ever, so after the last
        // line start is set to the size instead.
        start = end == std::string::npos ? eventLines.size() : end + 1;
    }
    return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// One entry of the table below: an event's property lines and what reading them must give.
// expected is filled either from a CalendarEvent or from a SkipReason, so one table holds events
// that become rows and events that cannot.
struct EventCase {
    const char* what;
    // Lines parted by '\n', with none after the last; CalendarWith adds the CR LF. A C string
    // stops at a NUL, so the control character test builds its text by itself.
    const char* lines;
    testing::Reading expected;
};

// An empty month and year make the event repeat each month on its day. lead is the number of days
// ahead that an alarm asks for, 0 without one.
CalendarEvent Monthly(const char* name, int day, int lead = 0) {
    return {name, day, std::nullopt, std::nullopt, lead};
}
// With a month but no year the event comes once a year. Day stands before month here, so 8 March
// is 8, 3, while DTSTART has it as 0308.
CalendarEvent Yearly(const char* name, int day, int month, int lead = 0) {
    return {name, day, month, std::nullopt, lead};
}
// All three parts are given, so this is a single date; the reader skips such an event as
// PastOneTime once the date lies before Today.
CalendarEvent Once(const char* name, int day, int month, int year, int lead = 0) {
    return {name, day, month, year, lead};
}

// Holds no state and needs no set-up: a case carries its whole input, so cases can be added, moved
// or run alone.
class ICalendarEvents : public ::testing::TestWithParam<EventCase> {};

// The day expected is not always the day of DTSTART. A start on 20250228 with BYMONTHDAY=28,29,30
// and BYSETPOS=-1 gives the 30th, as the rule takes the last of those days a month has and
// February 2025 has just the 28th. The start must itself be the day the rule picks: with
// BYMONTHDAY=1,30 February gives the 1st, so a start on the 28th is RuleOnOtherDays.
TEST_P(ICalendarEvents, GiveTheRowsTheyCanBe) {
    const EventCase& c = GetParam();
    testing::ExpectReading(ReadICalendar(CalendarWith(c.lines), "a.ics", Today), c.expected,
                           c.what);
}

// Lead days are whole calendar days from the alarm's day to the start day. 15 hours before
// midnight falls on the day before, so 1; 30 minutes before 10:00 stays on the day, so 0. An alarm
// related to the end counts from there: a one-day event on 1 April ends on 2 April, three days
// earlier is 30 March, 2 days ahead. From 1 January 1960 to 1 April 2025 are 23832 days, 99999999
// weeks are 699999993 days, and 4000000000 days are cut to 2147483647, the largest 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Table, ICalendarEvents,
    ::testing::Values(
        // The anniversary of RFC 5545, 3.6.1.
        EventCase{"yearly, RFC 5545 anniversary",
                  "DTSTART;VALUE=DATE:19971102\nSUMMARY:Our Blissful Anniversary\n"
                  "TRANSP:TRANSPARENT\nCLASS:CONFIDENTIAL\n"
                  "CATEGORIES:ANNIVERSARY,PERSONAL,SPECIAL OCCASION\nRRULE:FREQ=YEARLY",
                  Yearly("Our Blissful Anniversary", 2, 11)},
        EventCase{"yearly with its own month and day as rule parts",
                  "DTSTART;VALUE=DATE:19900308\nSUMMARY:8 марта\n"
                  "RRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=8",
                  Yearly("8 марта", 8, 3)},
        EventCase{"monthly", "DTSTART;VALUE=DATE:20250105\nSUMMARY:Интернет\nRRULE:FREQ=MONTHLY",
                  Monthly("Интернет", 5)},
        EventCase{"monthly with its own day as a rule part, week start given",
                  "DTSTART;VALUE=DATE:20250105\nSUMMARY:Аренда\n"
                  "RRULE:FREQ=MONTHLY;BYMONTHDAY=5;WKST=MO",
                  Monthly("Аренда", 5)},
        EventCase{"once, later", "DTSTART;VALUE=DATE:20250401\nSUMMARY:Налог",
                  Once("Налог", 1, 4, 2025)},
        EventCase{"once, today", "DTSTART;VALUE=DATE:20250315\nSUMMARY:Сегодня",
                  Once("Сегодня", 15, 3, 2025)},
        EventCase{"once, floating time", "DTSTART:20250610T100000\nSUMMARY:Врач",
                  Once("Врач", 10, 6, 2025)},
        EventCase{"escaped text: line breaks become blanks, ; and , stay",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:Первая\\nвторая\\; третья\\, четвёртая",
                  Once("Первая вторая; третья, четвёртая", 1, 4, 2025)},
        // Alarms: the most days ahead of the start day.
        EventCase{"alarm two days ahead",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nBEGIN:VALARM\nACTION:DISPLAY\n"
                  "DESCRIPTION:A\nTRIGGER:-P2D\nEND:VALARM",
                  Once("A", 1, 4, 2025, 2)},
        EventCase{
            "the larger of two alarms",
            "DTSTART:20250401T100000\nSUMMARY:A\nBEGIN:VALARM\nACTION:DISPLAY\n"
            "TRIGGER:-PT15M\nEND:VALARM\nBEGIN:VALARM\nACTION:AUDIO\nTRIGGER:-P1W\nEND:VALARM",
            Once("A", 1, 4, 2025, 7)},
        EventCase{"hours before a whole day reach into the day before",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nBEGIN:VALARM\nACTION:DISPLAY\n"
                  "TRIGGER:-PT15H\nEND:VALARM",
                  Once("A", 1, 4, 2025, 1)},
        EventCase{"minutes before a time on the same day",
                  "DTSTART:20250401T100000\nSUMMARY:A\nBEGIN:VALARM\nACTION:DISPLAY\n"
                  "TRIGGER:-PT30M\nEND:VALARM",
                  Once("A", 1, 4, 2025, 0)},
        // RFC 5545, 3.6.6: two days before the end.
        EventCase{"alarm related to the end",
                  "DTSTART;VALUE=DATE:20250401\nDTEND;VALUE=DATE:20250405\nSUMMARY:A\n"
                  "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;RELATED=END:-P2D\nEND:VALARM",
                  Once("A", 1, 4, 2025, 0)},
        EventCase{"alarm related to the end of a one-day event",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\n"
                  "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;RELATED=END:-P3D\nEND:VALARM",
                  Once("A", 1, 4, 2025, 2)},
        EventCase{"alarm at a given moment",
                  "DTSTART;VALUE=DATE:20250410\nSUMMARY:A\nBEGIN:VALARM\nACTION:DISPLAY\n"
                  "TRIGGER;VALUE=DATE-TIME:20250401T090000\nEND:VALARM",
                  Once("A", 10, 4, 2025, 9)},
        EventCase{"alarm at a moment before 1970",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nBEGIN:VALARM\nACTION:DISPLAY\n"
                  "TRIGGER;VALUE=DATE-TIME:19600101T120000Z\nEND:VALARM",
                  Once("A", 1, 4, 2025, 23832)},
        EventCase{"alarm 99999999 weeks ahead",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nBEGIN:VALARM\nACTION:DISPLAY\n"
                  "TRIGGER:-P99999999W\nEND:VALARM",
                  Once("A", 1, 4, 2025, 699'999'993)},
        EventCase{"alarm further ahead than a row's lead days hold",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nBEGIN:VALARM\nACTION:DISPLAY\n"
                  "TRIGGER:-P4000000000D\nEND:VALARM",
                  Once("A", 1, 4, 2025, 2'147'483'647)},
        EventCase{"alarm after the start",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nBEGIN:VALARM\nACTION:DISPLAY\n"
                  "TRIGGER:P1D\nEND:VALARM",
                  Once("A", 1, 4, 2025, 0)},
        // What a row cannot hold.
        EventCase{"once, past", "DTSTART;VALUE=DATE:20250314\nSUMMARY:Вчера",
                  SkipReason::PastOneTime},
        EventCase{"cancelled", "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nSTATUS:CANCELLED",
                  SkipReason::Cancelled},
        EventCase{"no start", "SUMMARY:A", SkipReason::NoStart},
        EventCase{"no summary", "DTSTART;VALUE=DATE:20250401", SkipReason::NoName},
        EventCase{"weekly", "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nRRULE:FREQ=WEEKLY",
                  SkipReason::WeeklyRule},
        EventCase{"daily", "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nRRULE:FREQ=DAILY",
                  SkipReason::DailyRule},
        EventCase{"interval",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nRRULE:FREQ=YEARLY;INTERVAL=2",
                  SkipReason::RuleWithInterval},
        EventCase{"count", "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nRRULE:FREQ=MONTHLY;COUNT=10",
                  SkipReason::RuleWithCount},
        EventCase{"until",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nRRULE:FREQ=MONTHLY;UNTIL=20251231",
                  SkipReason::RuleWithEnd},
        // RFC 5545, 3.8.5.3: monthly on the first Friday.
        EventCase{"weekday", "DTSTART:19970905T090000\nSUMMARY:A\nRRULE:FREQ=MONTHLY;BYDAY=1FR",
                  SkipReason::RuleOnWeekdays},
        EventCase{"another day of the month",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nRRULE:FREQ=MONTHLY;BYMONTHDAY=1,15",
                  SkipReason::RuleOnOtherDays},
        EventCase{"another month",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nRRULE:FREQ=YEARLY;BYMONTH=4,10",
                  SkipReason::RuleOnOtherDays},
        EventCase{"left-out date",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nRRULE:FREQ=MONTHLY\n"
                  "EXDATE;VALUE=DATE:20250501",
                  SkipReason::LeftOutDates},
        EventCase{"extra date",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nRRULE:FREQ=MONTHLY\n"
                  "RDATE;VALUE=DATE:20250520",
                  SkipReason::ExtraDates},
        EventCase{"changed occurrence",
                  "DTSTART;VALUE=DATE:20250502\nSUMMARY:A\nRECURRENCE-ID;VALUE=DATE:20250501",
                  SkipReason::ChangedOccurrence},
        // A series no row can follow says so, whatever dates it leaves out or adds.
        EventCase{"weekly with a left-out date, Google",
                  "DTSTART;TZID=Europe/Berlin:20180702T180000\nSUMMARY:A\n"
                  "RRULE:FREQ=WEEKLY;BYDAY=MO\nEXDATE;TZID=Europe/Berlin:20180813T180000",
                  SkipReason::WeeklyRule},
        EventCase{"monthly on a weekday with an extra date",
                  "DTSTART;VALUE=DATE:20250405\nSUMMARY:A\nRRULE:FREQ=MONTHLY;BYDAY=1SA\n"
                  "RDATE;VALUE=DATE:20250520",
                  SkipReason::RuleOnWeekdays},
        // What libical cannot read is no part of the event, which would then be another one.
        EventCase{"unreadable rule",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nRRULE:FREQ=YEARLY;BYFOO=1",
                  SkipReason::UnreadableRule},
        EventCase{"unreadable start", "DTSTART:2025x\nSUMMARY:A", SkipReason::UnreadableStart},
        EventCase{"empty summary", "DTSTART;VALUE=DATE:20250401\nSUMMARY:", SkipReason::NoName},
        EventCase{"unreadable left-out date",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nRRULE:FREQ=MONTHLY\nEXDATE:x",
                  SkipReason::UnreadableRule},
        // What a row does not need may be unreadable: calendar programs write empty properties.
        EventCase{"empty description, Google",
                  "DTSTART:20250914T120000Z\nDESCRIPTION:\nSUMMARY:Star Wars D6",
                  Once("Star Wars D6", 14, 9, 2025)},
        EventCase{"empty location, categories and class, unreadable end and organizer",
                  "DTSTART;VALUE=DATE:20250401\nLOCATION:\nCATEGORIES:\nCLASS:\n"
                  "DTEND:soon\nORGANIZER:\nSUMMARY:A\nRRULE:FREQ=YEARLY",
                  Yearly("A", 1, 4)},
        EventCase{"unreadable alarm time, no other alarm",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nBEGIN:VALARM\nACTION:DISPLAY\n"
                  "TRIGGER:soon\nEND:VALARM",
                  Once("A", 1, 4, 2025, 0)},
        EventCase{"unreadable alarm beside a readable one",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nBEGIN:VALARM\nACTION:DISPLAY\n"
                  "TRIGGER:soon\nEND:VALARM\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-P2D\n"
                  "END:VALARM",
                  Once("A", 1, 4, 2025, 2)},
        // A day the month lacks stands for the month's last day.
        EventCase{"monthly on the last day, started on a 31st",
                  "DTSTART;VALUE=DATE:20250131\nSUMMARY:A\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-1",
                  Monthly("A", 31)},
        EventCase{"monthly on the last day, started in February",
                  "DTSTART;VALUE=DATE:20250228\nSUMMARY:A\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-1",
                  Monthly("A", 31)},
        EventCase{"monthly on the 30th or the last day, started in February",
                  "DTSTART;VALUE=DATE:20250228\nSUMMARY:A\n"
                  "RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1",
                  Monthly("A", 30)},
        EventCase{"monthly on the 29th or the last day",
                  "DTSTART;VALUE=DATE:20250429\nSUMMARY:A\n"
                  "RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1",
                  Monthly("A", 29)},
        EventCase{"yearly on 29 February or the 28th",
                  "DTSTART;VALUE=DATE:20250228\nSUMMARY:A\n"
                  "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1",
                  Yearly("A", 29, 2)},
        EventCase{"yearly on the last day of February",
                  "DTSTART;VALUE=DATE:20240229\nSUMMARY:A\nRRULE:FREQ=YEARLY;BYMONTHDAY=-1",
                  Yearly("A", 29, 2)},
        EventCase{"the last day, started on another",
                  "DTSTART;VALUE=DATE:20250415\nSUMMARY:A\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-1",
                  SkipReason::RuleOnOtherDays},
        EventCase{"the last of several days, started on another",
                  "DTSTART;VALUE=DATE:20250228\nSUMMARY:A\n"
                  "RRULE:FREQ=MONTHLY;BYMONTHDAY=1,30;BYSETPOS=-1",
                  SkipReason::RuleOnOtherDays},
        EventCase{"the second-last day",
                  "DTSTART;VALUE=DATE:20250430\nSUMMARY:A\n"
                  "RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-2",
                  SkipReason::RuleOnOtherDays},
        EventCase{"two rules",
                  "DTSTART;VALUE=DATE:20250401\nSUMMARY:A\nRRULE:FREQ=MONTHLY\nRRULE:FREQ=YEARLY",
                  SkipReason::SeveralRules}));

// The second name has the POSIX TZ form, whose number counts hours west of UTC: MSK-3 is three
// hours ahead of UTC, EST5EDT five hours behind, or four in daylight time. The zones lie on either
// side of UTC, so times near midnight can move to the next day in one and to the day before in the
// other.
const ZoneNames Moscow{"Europe/Moscow", "MSK-3"};
const ZoneNames NewYork{"America/New_York", "EST5EDT"};

// text is a whole calendar, not just event lines, because one case brings its own VTIMEZONE. Day
// and month are compared, the year is not; no case crosses the end of a year.
struct ZoneCase {
    const char* what;
    ZoneNames localZone;
    std::string text;
    int day;
    int month;
};

// One instant is one day: every time with a zone counts on the user's day, a floating time and a
// date as written.
TEST(ICalendarReader, TakesEveryZonedTimeOnTheLocalDay) {
    // A zone the text itself defines, at a fixed -0500 without daylight time. Its TZID is no name
    // from the zone database, so the offset has to come from the VTIMEZONE: 23:30 on 14 March is
    // 04:30 UTC and 07:30 in Moscow on the 15th.
    const std::string newYorkZone =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Офис\r\nBEGIN:STANDARD\r\n"
        "DTSTART:19700101T000000\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
        "END:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=Офис:20270314T233000\r\n"
        "SUMMARY:A\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // In New York daylight time starts on 14 March 2027, so 23:30 that day is 03:30 UTC and 06:30
    // in Moscow on the 15th. The other way, 03:30 in Moscow on the 15th is 00:30 UTC and still
    // 20:30 on the 14th in New York. Midnight UTC on the 15th is the 14th there too, unless the
    // event carries the all-day mark, which keeps the date as written.
    for (const ZoneCase& c : {
             // 22:30 UTC on 10 June is 01:30 on 11 June in Moscow.
             ZoneCase{"UTC late in the evening", Moscow,
                      CalendarWith("DTSTART:20270610T223000Z\nSUMMARY:A"), 11, 6},
             ZoneCase{"UTC", Moscow, CalendarWith("DTSTART:20270315T033000Z\nSUMMARY:A"), 15, 3},
             // Past 2262, the last year system_clock's nanoseconds reach.
             ZoneCase{"UTC far ahead", Moscow, CalendarWith("DTSTART:23001220T223000Z\nSUMMARY:A"),
                      21, 12},
             ZoneCase{"a zone of the zone database", Moscow,
                      CalendarWith("DTSTART;TZID=America/New_York:20270314T233000\nSUMMARY:A"), 15,
                      3},
             ZoneCase{"the file's own zone", Moscow, newYorkZone, 15, 3},
             ZoneCase{"a Windows zone", Moscow,
                      CalendarWith("DTSTART;TZID=Eastern Standard Time:20270314T233000\nSUMMARY:A"),
                      15, 3},
             ZoneCase{"another Windows zone", NewYork,
                      CalendarWith("DTSTART;TZID=Russian Standard Time:20270315T033000\nSUMMARY:A"),
                      14, 3},
             ZoneCase{"an unknown zone, as written", Moscow,
                      CalendarWith("DTSTART;TZID=Nowhere:20270314T233000\nSUMMARY:A"), 14, 3},
             ZoneCase{"a floating time", Moscow, CalendarWith("DTSTART:20270314T233000\nSUMMARY:A"),
                      14, 3},
             ZoneCase{"Outlook's whole day as midnight UTC", NewYork,
                      CalendarWith("DTSTART:20270315T000000Z\nDTEND:20270316T000000Z\n"
                                   "X-MICROSOFT-CDO-ALLDAYEVENT:TRUE\nSUMMARY:A"),
                      15, 3},
             ZoneCase{"midnight UTC otherwise", NewYork,
                      CalendarWith("DTSTART:20270315T000000Z\nSUMMARY:A"), 14, 3},
         }) {
        // Never passed on, yet it has to be built before the read and be alive during it, since
        // the expected days follow from it. It needs a name: a temporary would be gone before the
        // next statement.
        const LocalZone zone(c.localZone);
        const CalendarReading reading = ReadICalendar(c.text, "a.ics", Today);
        // Stops the test if the count is off, since events[0] would otherwise be taken from an
        // empty list. The message names the case because the loop runs them all inside one test.
        ASSERT_EQ(reading.events.size(), 1u) << c.what;
        EXPECT_EQ(reading.events[0].day, c.day) << c.what;
        EXPECT_EQ(reading.events[0].month, c.month) << c.what;
    }
}

// A text may hold several whole calendars one after another, and an event that cannot be a row is
// reported, not dropped. Here the first calendar gives the event and the second the skipped one,
// both from a single call.
TEST(ICalendarReader, CountsEveryEventOfEveryCalendar) {
    const std::string first = CalendarWith("DTSTART;VALUE=DATE:20250401\nSUMMARY:A");
    // This start lies before Today, but the event has a rule, so the reason is the weekly rule and
    // not PastOneTime.
    const std::string second = CalendarWith("DTSTART;VALUE=DATE:20250101\nSUMMARY:B\n"
                                            "RRULE:FREQ=WEEKLY");
    const CalendarReading reading = ReadICalendar(first + second, "a.ics", Today);
    ASSERT_EQ(reading.events.size(), 1u);
    EXPECT_EQ(reading.events[0].name, "A");
    ASSERT_EQ(reading.skipped.size(), 1u);
    // The extra parentheses keep the commas inside the braces from parting the macro's arguments.
    EXPECT_EQ(reading.skipped[0], (SkippedEvent{"B", SkipReason::WeeklyRule, std::nullopt}));
}

// Lines joined by `end`.
std::string Joined(std::initializer_list<std::string_view> lines, std::string_view end) {
    std::string text;
    // The end is added after each line, the last one too, so the text closes with a line end.
    for (const std::string_view line : lines) {
        text += line;
        text += end;
    }
    return text;
}

// The same lines with each of the three ends must give the same event. The text has no PRODID, UID
// or DTSTAMP, and its event counts all the same.
TEST(ICalendarReader, EndsALineAtCrLfCrOrLf) {
    for (const std::string_view end : {"\r\n", "\n", "\r"}) {
        const std::string text =
            Joined({"BEGIN:VCALENDAR", "VERSION:2.0", "BEGIN:VEVENT", "DTSTART;VALUE=DATE:20250401",
                    "SUMMARY:Однажды", "RRULE:FREQ=YEARLY", "END:VEVENT", "END:VCALENDAR"},
                   end);
        const CalendarReading reading = ReadICalendar(text, "a.ics", Today);
        // PrintToString shows the line end escaped; streamed as it is, it would just be a break in
        // the message.
        ASSERT_EQ(reading.events.size(), 1u) << ::testing::PrintToString(end);
        EXPECT_EQ(reading.events[0], Yearly("Однажды", 1, 4)) << ::testing::PrintToString(end);
    }
    // A lone CR after the name, the other lines ended as usual.
    const CalendarReading mixed = ReadICalendar(
        CalendarWith("DTSTART;VALUE=DATE:20250401\nSUMMARY:Однажды\rRRULE:FREQ=YEARLY"), "a.ics",
        Today);
    // The CR has to end the name and let the rule begin a new line. Taken as part of the SUMMARY
    // value, it would leave the event without its rule, and so not equal to a yearly one.
    ASSERT_EQ(mixed.events.size(), 1u);
    EXPECT_EQ(mixed.events[0], Yearly("Однажды", 1, 4));
}

// A NUL ends no name and no file; it and the other control characters are blanks in a row.
TEST(ICalendarReader, ReadsControlCharactersInANameAsBlanks) {
    using namespace std::string_literals;
    // The s suffix makes a std::string of the whole literal, NUL included; a C string would stop
    // after the A. The literal is broken before the C because C is a hex digit and would be read
    // as part of the escape \x01.
    const std::string text = CalendarWith("DTSTART;VALUE=DATE:20250401\nSUMMARY:A\0B\x01"
                                          "C\x1b\x7f\tD"s) +
                             CalendarWith("DTSTART;VALUE=DATE:20250402\nSUMMARY:После");
    const CalendarReading reading = ReadICalendar(text, "a.ics", Today);
    ASSERT_EQ(reading.events.size(), 2u);
    // One blank for each control character: the NUL and 0x01 give one each, and 0x1b, 0x7f and the
    // tab give the three before the D. They are not merged.
    EXPECT_EQ(reading.events[0], Once("A B C   D", 1, 4, 2025));
    // This event lies behind the NUL, so finding it shows that the text was read past that point.
    EXPECT_EQ(reading.events[1], Once("После", 2, 4, 2025));
    EXPECT_TRUE(reading.skipped.empty());
}

// The content decides, not the file name: the calendar comes as a.txt and the address book as
// b.ics. Both begin with a UTF-8 byte order mark, which must be passed over before the first line
// is judged.
TEST(CalendarFile, TellsCalendarsAndAddressBooksApartByTheirFirstLine) {
    const CalendarReading calendar = ReadCalendarText(
        "\xEF\xBB\xBF" + CalendarWith("DTSTART;VALUE=DATE:20250401\nSUMMARY:A"), "a.txt", Today);
    EXPECT_EQ(calendar.events.size(), 1u);
    // Lower case and bare LF ends must do as well, and the birthday gives the one event. The byte
    // order mark is a literal of its own because the b and e of begin are hex digits and would be
    // drawn into the last escape.
    const CalendarReading book =
        ReadCalendarText("\xEF\xBB\xBF"
                         "begin:vcard\nversion:3.0\nfn:Ann\nbday:2000-01-02\nend:vcard\n",
                         "b.ics", Today);
    EXPECT_EQ(book.events.size(), 1u);

    // Texts that open neither a calendar nor a card: an empty one, the header of a table, a lone
    // VTODO and the start of a PNG image. The VTODO shows that BEGIN: alone is not enough.
    for (const char* text :
         {"", "День;Месяц;Год\r\n", "BEGIN:VTODO\r\nEND:VTODO\r\n", "\x89PNG\r\n\x1a\n"}) {
        // A try block and not EXPECT_THROW, because the message is checked as well. If the call
        // returns, ADD_FAILURE reports it and the loop goes on with the next text.
        try {
            ReadCalendarText(text, "/tmp/x.dat", Today);
            ADD_FAILURE() << "read: " << text;
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), "\"/tmp/x.dat\" is neither a calendar nor an address book");
        }
    }
}

} // namespace
} // namespace ternak
