/*
 * Checks NextEventDate, which turns the day, month and year cells of a row into its next date.
 * Blank parts come from a base date: today, or the row's next date when fromToday is false and
 * that cell is filled. A monthly or yearly result that is not later than the stored next date, or
 * than today if that cell is empty, moves on by one month or year. A complete date stays put, even
 * in the past. Unreadable parts and impossible dates end in a ConversionError.
 */
#include "common/errors.h"
#include "events/occurrence.h"
#include "table_builder.h"

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::ReferenceContext;
using testing::TableOf;
using testing::Ymd;

struct OccurrenceCase {
    const char* what;
    testing::Row row;
    bool fromToday;
    Date expected;
};

void PrintTo(const OccurrenceCase& c, std::ostream* out) {
    *out << c.what;
}

class NextEventDateTest : public ::testing::TestWithParam<OccurrenceCase> {};

TEST_P(NextEventDateTest, Computes) {
    const OccurrenceCase& c = GetParam();
    // The header is row 0, so the single event has index 1.
    const EventTable table = TableOf({c.row});
    // For day 1 with next date 20.06.2025 and fromToday set, the parts give 01.03.2025. That is
    // not after 20 June, so it moves one month to 01.04.2025 and stops there, although still
    // earlier. With fromToday false the same row gives 01.06.2025, then 01.07.2025.
    EXPECT_EQ(NextEventDate(table, 1, c.fromToday, ReferenceContext()), c.expected) << c.what;
}

// Today is 15.03.2025.
INSTANTIATE_TEST_SUITE_P(
    Rules, NextEventDateTest,
    ::testing::Values(
        OccurrenceCase{
            "monthly on today moves on", {"15", "", "", "", "x", "", ""}, true, Ymd(2025, 4, 15)},
        OccurrenceCase{
            "monthly later this month", {"20", "", "", "", "x", "", ""}, true, Ymd(2025, 3, 20)},
        OccurrenceCase{"monthly passed", {"10", "", "", "", "x", "", ""}, true, Ymd(2025, 4, 10)},
        OccurrenceCase{"no parts at all", {"", "", "", "", "x", "", ""}, true, Ymd(2025, 4, 15)},
        OccurrenceCase{"yearly passed", {"1", "2", "", "", "x", "", ""}, true, Ymd(2026, 2, 1)},
        OccurrenceCase{"yearly ahead", {"1", "12", "", "", "x", "", ""}, true, Ymd(2025, 12, 1)},
        OccurrenceCase{
            "one-time past stays", {"1", "1", "2020", "", "x", "", ""}, true, Ymd(2020, 1, 1)},
        OccurrenceCase{"year alone", {"", "", "2026", "", "x", "", ""}, true, Ymd(2026, 3, 15)},
        OccurrenceCase{
            "blank before the day", {" 5", "", "", "", "x", "", ""}, true, Ymd(2025, 4, 5)},
        OccurrenceCase{"only the low 16 bits of a part count",
                       {"65551", "", "", "", "x", "", ""},
                       true,
                       Ymd(2025, 4, 15)},
        OccurrenceCase{"from next date, monthly day 31",
                       {"31", "", "", "", "x", "31.01.2025", ""},
                       false,
                       Ymd(2025, 2, 28)},
        OccurrenceCase{"from next date, leap day",
                       {"29", "2", "", "", "x", "29.02.2024", ""},
                       false,
                       Ymd(2025, 2, 28)},
        OccurrenceCase{"from next date, already later",
                       {"15", "", "", "", "x", "10.05.2025", ""},
                       false,
                       Ymd(2025, 5, 15)},
        OccurrenceCase{"from next date, year only",
                       {"", "", "2026", "", "x", "15.03.2025", ""},
                       false,
                       Ymd(2026, 3, 15)},
        OccurrenceCase{
            "from empty next date", {"15", "", "", "", "x", "", ""}, false, Ymd(2025, 4, 15)},
        OccurrenceCase{"fromToday ignores the next date as base",
                       {"", "", "", "", "x", "10.01.2025", ""},
                       true,
                       Ymd(2025, 3, 15)},
        OccurrenceCase{"moves on at most once",
                       {"1", "", "", "", "x", "20.06.2025", ""},
                       false,
                       Ymd(2025, 7, 1)},
        OccurrenceCase{"moves on at most once, from today",
                       {"1", "", "", "", "x", "20.06.2025", ""},
                       true,
                       Ymd(2025, 4, 1)}));

TEST(NextEventDate, FailsWithTheMessageOfTheFirstBadConversion) {
    // Gives a marker text when nothing is thrown, so a missing error fails the comparison.
    const auto message = [](testing::Row row, bool fromToday) {
        const EventTable table = TableOf({row});
        try {
            NextEventDate(table, 1, fromToday, ReferenceContext());
        } catch (const ConversionError& error) {
            return std::string(error.what());
        }
        return std::string("(no error)");
    };
    // The blank month and year come from 28.02.2025, and day 31 is not shortened to fit them. The
    // day is shortened only when the date moves on, as when 31.01.2025 gives 28.02.2025.
    EXPECT_EQ(message({"31", "", "", "", "x", "28.02.2025", ""}, false),
              "2025-2-31 is not a valid date specification");
    EXPECT_EQ(message({"29", "2", "", "", "x", "", ""}, true),
              "2025-2-29 is not a valid date specification");
    EXPECT_EQ(message({"5 ", "", "", "", "x", "", ""}, true), "\"5 \" is an invalid integer");
    EXPECT_EQ(message({"5", "x", "", "", "x", "", ""}, true), "\"x\" is an invalid integer");
    // Parts are cut to their low 16 bits: -1 becomes 65535, just as 65551 becomes 15 (65551 -
    // 65536).
    EXPECT_EQ(message({"-1", "", "", "", "x", "", ""}, true),
              "2025-3-65535 is not a valid date specification");
    EXPECT_EQ(message({"1", "", "", "", "x", "abc", ""}, false),
              "\"abc\" is not a valid date format");
    // The base date is read before the parts, so a bad next date is reported first.
    EXPECT_EQ(message({"x", "", "", "", "x", "abc", ""}, false),
              "\"abc\" is not a valid date format");
    // Counting from today, the next date is not needed to fill the parts, so the bad day is
    // reported first.
    EXPECT_EQ(message({"x", "", "", "", "x", "abc", ""}, true), "\"x\" is an invalid integer");
}

} // namespace
} // namespace ternak
