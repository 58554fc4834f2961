/*
 * Checks the calendar functions with fixed dates: building and splitting, adding a month or a
 * year, and writing and reading texts under a DateFormat, which is a pattern plus a separator
 * character. Parsing also takes today's date, which fills in missing parts and places two-digit
 * years, so the tests pass it in and do not depend on the clock. WithFourDigitYear ties the two
 * directions together: a date written under the widened format must read back as the same date.
 */
#include "common/errors.h"
#include "events/dates.h"
#include "table_builder.h"

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::Ymd;

// Takes a callable and drops its result. Only ConversionError is turned into text; another
// exception type fails the test.
std::string ErrorOf(auto&& call) {
    try {
        call();
    } catch (const ConversionError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(MakeDate, AcceptsTheGregorianCalendar) {
    // The edges of the calendar: 2000 is a leap year because 400 divides it, while 1900, refused
    // in the next test, is not. Years run from 1 to 9999.
    EXPECT_EQ(MakeDate(2024, 2, 29), Ymd(2024, 2, 29));
    EXPECT_EQ(MakeDate(2000, 2, 29), Ymd(2000, 2, 29));
    EXPECT_EQ(MakeDate(1, 1, 1), Ymd(1, 1, 1));
    EXPECT_EQ(MakeDate(9999, 12, 31), Ymd(9999, 12, 31));
}

TEST(MakeDate, RejectsPartsThatFormNoDate) {
    EXPECT_EQ(ErrorOf([] { MakeDate(2025, 2, 29); }),
              "2025-2-29 is not a valid date specification");
    EXPECT_EQ(ErrorOf([] { MakeDate(1900, 2, 29); }),
              "1900-2-29 is not a valid date specification");
    EXPECT_EQ(ErrorOf([] { MakeDate(0, 1, 1); }), "0-1-1 is not a valid date specification");
    EXPECT_EQ(ErrorOf([] { MakeDate(10000, 1, 1); }),
              "10000-1-1 is not a valid date specification");
    EXPECT_EQ(ErrorOf([] { MakeDate(2025, 13, 1); }),
              "2025-13-1 is not a valid date specification");
    EXPECT_EQ(ErrorOf([] { MakeDate(2025, 65535, 0); }),
              "2025-65535-0 is not a valid date specification");
    // Parts that would fit in one byte only modulo 256: 271 is no day 15, 257 no January.
    EXPECT_EQ(ErrorOf([] { MakeDate(2025, 1, 271); }),
              "2025-1-271 is not a valid date specification");
    EXPECT_EQ(ErrorOf([] { MakeDate(2025, 257, 1); }),
              "2025-257-1 is not a valid date specification");
}

TEST(SplitDate, GivesTheParts) {
    const DateParts parts = SplitDate(Ymd(2025, 3, 15));
    EXPECT_EQ(parts.year, 2025);
    EXPECT_EQ(parts.month, 3);
    EXPECT_EQ(parts.day, 15);
}

TEST(AddMonthAndYear, ClampToTheEndOfTheTargetMonth) {
    // 31 January has no counterpart in February, so the month's last day is taken. The clamp works
    // downwards only: 28 February 2023 becomes 28 February 2024, not the 29th.
    EXPECT_EQ(AddMonth(Ymd(2025, 1, 31)), Ymd(2025, 2, 28));
    EXPECT_EQ(AddMonth(Ymd(2024, 1, 31)), Ymd(2024, 2, 29));
    EXPECT_EQ(AddMonth(Ymd(2025, 12, 15)), Ymd(2026, 1, 15));
    EXPECT_EQ(AddMonth(Ymd(2025, 3, 31)), Ymd(2025, 4, 30));
    EXPECT_EQ(AddYear(Ymd(2024, 2, 29)), Ymd(2025, 2, 28));
    EXPECT_EQ(AddYear(Ymd(2023, 2, 28)), Ymd(2024, 2, 28));
    EXPECT_EQ(AddYear(Ymd(2025, 12, 31)), Ymd(2026, 12, 31));
}

struct FormatCase {
    std::string pattern;
    // Replaces a '/' of the pattern in the text; other punctuation is copied, so "yyyy-mm-dd"
    // keeps its '-' under the separator '/'.
    char separator;
    Date date;
    std::string text;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.pattern << " -> " << c.text;
}

class FormatDateTextTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatDateTextTest, WritesByThePattern) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatDateText(c.date, {c.pattern, c.separator}), c.text);
}

// Pattern letters count in either case. One y or two give two year digits and five give four, so
// 2001 becomes "01" or "2001", and the year 33 becomes "0033" under YYYY. Quoted text is copied
// without its quotes, and an unclosed quote runs to the end of the pattern.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatDateTextTest,
    ::testing::Values(FormatCase{"dd.MM.yyyy", '.', Ymd(2025, 3, 5), "05.03.2025"},
                      FormatCase{"d.M.yy", '.', Ymd(2025, 3, 5), "5.3.25"},
                      FormatCase{"m/d/yy", '/', Ymd(2007, 11, 5), "11/5/07"},
                      FormatCase{"m/d/yy", '-', Ymd(2007, 11, 5), "11-5-07"},
                      FormatCase{"yyyy-mm-dd", '/', Ymd(2025, 3, 5), "2025-03-05"},
                      FormatCase{"DD.MM.YYYY", '.', Ymd(33, 1, 2), "02.01.0033"},
                      FormatCase{"y", '.', Ymd(2001, 1, 2), "01"},
                      FormatCase{"yyyyy", '.', Ymd(2001, 1, 2), "2001"},
                      FormatCase{"dd 'of' mm", '.', Ymd(2025, 3, 5), "05 of 03"},
                      FormatCase{"\"d\"d", '.', Ymd(2025, 3, 5), "d5"},
                      FormatCase{"dd'open", '.', Ymd(2025, 3, 5), "05open"}));

struct ParseCase {
    std::string text;
    Date expected;
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ParseDateTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDateTextTest, ReadsUnderTheReferenceFormat) {
    const ParseCase& c = GetParam();
    // 15 March 2025 stands for today: "15.03" takes its year, and "15" its month and year.
    EXPECT_EQ(ParseDateText(c.text, DateFormat::Reference(), Ymd(2025, 3, 15)), c.expected)
        << c.text;
}

// A two-digit year falls into the hundred years that start 50 years before today, here 1975 to
// 2074: 75 gives 1975 and 74 gives 2074. Three or four digits are taken as they are, so "025" and
// "0025" both mean the year 25.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDateTextTest,
    ::testing::Values(
        ParseCase{"15.03.2025", Ymd(2025, 3, 15)}, ParseCase{"1.3.2025", Ymd(2025, 3, 1)},
        ParseCase{"15.03", Ymd(2025, 3, 15)}, ParseCase{"15", Ymd(2025, 3, 15)},
        ParseCase{"15.03.25", Ymd(2025, 3, 15)}, ParseCase{"15.03.74", Ymd(2074, 3, 15)},
        ParseCase{"15.03.75", Ymd(1975, 3, 15)}, ParseCase{"15.03.0025", Ymd(25, 3, 15)},
        ParseCase{"15.03.025", Ymd(25, 3, 15)}, ParseCase{"15.03.00", Ymd(2000, 3, 15)},
        ParseCase{" 15 . 03 . 2025", Ymd(2025, 3, 15)},
        // Only four digits of a number count.
        ParseCase{"15.03.202599", Ymd(2025, 3, 15)},
        // A number the text does not end is dropped.
        ParseCase{"15.03.2026 ", Ymd(2025, 3, 15)}, ParseCase{"15.03. ", Ymd(2025, 3, 15)},
        ParseCase{"01.01.1900", Ymd(1900, 1, 1)}, ParseCase{"29.02.2024", Ymd(2024, 2, 29)}));

TEST(ParseDateText, FailsOnTextsThatAreNoDate) {
    const auto message = [](std::string text) {
        return ErrorOf([&] { ParseDateText(text, DateFormat::Reference(), Ymd(2025, 3, 15)); });
    };
    // Here the shape is wrong: a missing number, another separator, a letter or a number too many.
    // The message quotes the text.
    for (std::string text : {"", "15..2025", ".15.03", "15.03.", "abc", "15.03.2025.1",
                             "15-03-2025", "15.03.2025x", "1.2.3.4"}) {
        EXPECT_EQ(message(text), '"' + text + "\" is not a valid date format") << text;
    }
    EXPECT_EQ(message(""), "\"\" is not a valid date format");
    // Here the text gets past the check of its shape, but what is read from it forms no date, such
    // as month 13, year 0 or day 271. This message does not quote the text.
    for (std::string text : {"31.02.2025", "29.02.2025", "0.1.2025", "1.13.2025", " ", "15 03",
                             "1.1.0000", "271.01.2025", "01.257.2025", "2065"}) {
        EXPECT_EQ(message(text), "Invalid date") << text;
    }
}

TEST(ParseDateText, TakesTheOrderOfThePattern) {
    const Date today = Ymd(2025, 3, 15);
    EXPECT_EQ(ParseDateText("11/5/07", DateFormat::Fallback(), today), Ymd(2007, 11, 5));
    EXPECT_EQ(ParseDateText("11/5", DateFormat::Fallback(), today), Ymd(2025, 11, 5));
    EXPECT_EQ(ParseDateText("2025-03-05", {"yyyy-mm-dd", '-'}, today), Ymd(2025, 3, 5));
    // Two numbers are month and day in the pattern's order, even where the pattern puts the year
    // first; the year comes from today.
    EXPECT_EQ(ParseDateText("03-05", {"yyyy-mm-dd", '-'}, today), Ymd(2025, 3, 5));
    EXPECT_EQ(ParseDateText("15 03 2025", {"dd mm yyyy", ' '}, today), Ymd(2025, 3, 15));
}

TEST(ParseDateText, APatternOfFewerPartsTakesFewerNumbers) {
    const Date today = Ymd(2025, 3, 15);
    // The pattern limits how many numbers may come: "dd.mm" takes two and the year comes from
    // today, while a third number is an error.
    EXPECT_EQ(ParseDateText("5.4", {"dd.mm", '.'}, today), Ymd(2025, 4, 5));
    EXPECT_EQ(ErrorOf([&] {
                  ParseDateText("5.4.2025", {"dd.mm", '.'}, today);
              }),
              "\"5.4.2025\" is not a valid date format");
}

TEST(ParseDateText, PlacesTwoDigitYearsAroundToday) {
    // With today in 2099 the window runs from 2049 to 2148, so 48 lands in 2148 and 49 in 2049.
    // With today in 2000 it runs from 1950 to 2049.
    EXPECT_EQ(ParseDateText("1.1.48", DateFormat::Reference(), Ymd(2099, 6, 1)), Ymd(2148, 1, 1));
    EXPECT_EQ(ParseDateText("1.1.49", DateFormat::Reference(), Ymd(2099, 6, 1)), Ymd(2049, 1, 1));
    EXPECT_EQ(ParseDateText("1.1.50", DateFormat::Reference(), Ymd(2099, 6, 1)), Ymd(2050, 1, 1));
    EXPECT_EQ(ParseDateText("1.1.99", DateFormat::Reference(), Ymd(2000, 6, 1)), Ymd(1999, 1, 1));
    EXPECT_EQ(ParseDateText("1.1.49", DateFormat::Reference(), Ymd(2000, 6, 1)), Ymd(2049, 1, 1));
}

TEST(ParseDateText, RoundTripsWhatFormatDateTextWrites) {
    const Date today = Ymd(2025, 3, 15);
    for (const DateFormat& format :
         {DateFormat::Reference(), DateFormat{"d/m/yyyy", '-'}, DateFormat{"yyyy.MM.dd", '.'}}) {
        // Under yyyy the year 1 is written "0001", which keeps it from being read as 2001.
        for (Date date : {Ymd(1, 1, 1), Ymd(1900, 1, 1), Ymd(2024, 2, 29), Ymd(9999, 12, 31)}) {
            EXPECT_EQ(ParseDateText(FormatDateText(date, format), format, today), date)
                << format.pattern;
        }
    }
}

TEST(WithFourDigitYear, WidensOnlyTheYear) {
    const struct {
        std::string pattern, widened;
    } cases[] = {
        {"MM/dd/yy", "MM/dd/yyyy"},     {"m/d/yy", "m/d/yyyy"},
        {"d.M.y", "d.M.yyyy"},          {"YY-MM-DD", "yyyy-MM-DD"},
        {"dd.MM.yyyy", "dd.MM.yyyy"},   {"yyyy-MM-dd", "yyyy-MM-dd"},
        {"dd.MM.yyyyy", "dd.MM.yyyyy"}, {"dd 'yy' yy", "dd 'yy' yyyy"},
        {"\"y\"y", "\"y\"yyyy"},        {"dd.MM", "dd.MM"},
        {"yy'open", "yyyy'open"},
    };
    // One or two y become four, while longer runs, quoted letters and a pattern without a year
    // stay as they are.
    for (const auto& c : cases) {
        EXPECT_EQ(WithFourDigitYear({c.pattern, '-'}), (DateFormat{c.widened, '-'})) << c.pattern;
    }
}

TEST(WithFourDigitYear, WritesDatesThatReadBackInEveryCentury) {
    // Under the pattern with yy the dates would not all return: with today in 2026 the window is
    // 1976 to 2075, so 1 January 1975, written with 75, would read as 2075.
    const DateFormat widened = WithFourDigitYear({"MM/dd/yy", '/'});
    const Date today = Ymd(2026, 3, 15);
    for (Date date : {Ymd(1, 1, 1), Ymd(1975, 1, 1), Ymd(2090, 6, 1), Ymd(9999, 12, 31)}) {
        EXPECT_EQ(ParseDateText(FormatDateText(date, widened), widened, today), date);
    }
}

} // namespace
} // namespace ternak
