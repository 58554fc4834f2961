/*
 * Tests what ReadCalendarText refuses and what it still accepts at its limits on nesting and on
 * the number of components. Repeated builds the large texts, and refusals are compared with the
 * exact message, so a changed limit or wording shows up here.
 */
#include "calendar/calendar_file.h"
#include "common/errors.h"
#include "events/table_builder.h"

#include <string>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::Ymd;

const Date Today = Ymd(2025, 3, 15);

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

struct RefusedCase {
    const char* what;
    std::string text;
    const char* message;
};

// libical frees a component's children recursively: a file may not nest them without end, nor
// hold more than memory can.
TEST(CalendarFile, RefusesComponentsNestedTooDeepOrTooMany) {
    // Each text breaks one limit. The folded one opens two events per repeat, 1 + 40 * 2 = 81
    // levels, and would stay at 41 if either spelling were missed.
    const RefusedCase cases[] = {
        {"300,000 nested events",
         "BEGIN:VCALENDAR\r\n" + Repeated("BEGIN:VEVENT\r\n", 300'000),
         "\"deep.ics\" nests its components deeper than 64 levels"},
        {"65 levels, ended as they began",
         Repeated("BEGIN:VCALENDAR\n", 65) + Repeated("END:VCALENDAR\n", 65),
         "\"deep.ics\" nests its components deeper than 64 levels"},
        {"nesting in small letters and folded lines",
         "BEGIN:VCALENDAR\r\n" + Repeated("begin;x=1:vevent\r\nBEG\r\n IN:VEVENT\r\n", 40),
         "\"deep.ics\" nests its components deeper than 64 levels"},
        {"a million and one components",
         "BEGIN:VCALENDAR\n" + Repeated("BEGIN:VEVENT\nEND:VEVENT\n", 1'000'000),
         "\"deep.ics\" holds more than 1000000 components"},
    };
    for (const RefusedCase& c : cases) {
        try {
            ReadCalendarText(c.text, "deep.ics", Today);
            // Reached only when nothing was raised; the loop still goes on to the other cases.
            ADD_FAILURE() << c.what << ": read";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message) << c.what;
        }
    }
}

TEST(CalendarFile, ReadsComponentsNestedAsDeepAsAllowed) {
    // 62 calendars, an event and an alarm make exactly 64 levels. The 1000 calendars behind them
    // pass only if each END lowers the depth again.
    const std::string text = Repeated("BEGIN:VCALENDAR\n", 62) +
                             "BEGIN:VEVENT\nDTSTART;VALUE=DATE:20250401\nSUMMARY:A\n"
                             "BEGIN:VALARM\nTRIGGER:-P1D\nEND:VALARM\nEND:VEVENT\n" +
                             Repeated("END:VCALENDAR\n", 62) +
                             Repeated("BEGIN:VCALENDAR\nEND:VCALENDAR\n", 1000);
    EXPECT_NO_THROW(ReadCalendarText(text, "deep.ics", Today));
}

// A first line as long as the file is looked at no further than the words it could be.
TEST(CalendarFile, TellsAFileWithoutLineEndsFromACalendar) {
    try {
        // The x's follow without a line break, so the first line only starts like a calendar's.
        ReadCalendarText("BEGIN:VCALENDAR" + std::string(1 << 20, 'x'), "long.ics", Today);
        ADD_FAILURE() << "read";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "\"long.ics\" is neither a calendar nor an address book");
    }
}

} // namespace
} // namespace ternak
