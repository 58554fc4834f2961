/*
 * Checks how BuildReminderLines turns the rows of an event table into wrapped reminder lines for a
 * fixed day, and how ParseSettingNumber reads a number from a setting text. The build tests make
 * one call with ReferenceContext and look at its results: the lines collected in ReminderLines,
 * the next-date cells, which the call may rewrite, and the return value, which tells whether the
 * table changed. Cells and texts that cannot be read must raise ConversionError with an exact
 * message.
 */
#include "common/errors.h"
#include "composer/line_building.h"
#include "events/table_builder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::ReferenceContext;
using testing::Row;
using testing::RowAt;
using testing::TableOf;

using Lines = std::vector<std::string>;

// Copies the collected lines into a plain vector, so one EXPECT_EQ covers their count, order and
// text.
Lines Filled(const ReminderLines& lines) {
    return {lines.Lines().begin(), lines.Lines().end()};
}

// One table row and what a single call must do with it. The lead, the fourth cell, sets how many
// days before the next date drawing starts: 18.03 with lead 3 starts on 15.03, which is today,
// while 19.03 starts on 16.03 and stays hidden. A negative lead moves the start past the date, so
// 13.03 with -2 also starts on 15.03.
struct RowCase {
    const char* what;
    Row row;
    bool autoAdvance;
    bool drawn;
    // The next-date cell after the call, equal to the original text when the row must stay as it
    // was.
    std::string nextAfter;
};

void PrintTo(const RowCase& c, std::ostream* out) {
    *out << c.what;
}

class BuildRowTest : public ::testing::TestWithParam<RowCase> {};

// Drawing is judged on the date before it is advanced: an event of 14.03 with lead 0 is drawn and
// moves to 14.04, a date that would hide it today. Advancing does not depend on drawing, since
// with lead -2 the same event is hidden and still moves. A flag other than the exact text "Да"
// stops both.
TEST_P(BuildRowTest, DrawsAndAdvances) {
    const RowCase& c = GetParam();
    EventTable table = TableOf({c.row});
    ReminderLines lines;

    // Leads of 2147483647 and -2147483648 pass through here too, so the start day must be computed
    // without overflow, and the smallest lead cannot be negated in 32 bits.
    const bool changed = BuildReminderLines(table, ReferenceContext(), 20, c.autoAdvance, lines);

    EXPECT_EQ(Filled(lines), c.drawn ? Lines{"● Имя"} : Lines{});
    EXPECT_EQ(table.Cells(ColNextDate, 1), c.nextAfter);
    // A change of text alone counts: 1.1.20 is rewritten as 01.01.2020, the same day, and the call
    // must return true.
    EXPECT_EQ(changed, c.nextAfter != c.row[ColNextDate]);
}

// Today is 15.03.2025; monthly events on the day of their next date.
INSTANTIATE_TEST_SUITE_P(
    Rows, BuildRowTest,
    ::testing::Values(
        RowCase{"lead 3 draws from three days before",
                {"18", "", "", "3", "Имя", "18.03.2025", "Да"},
                true,
                true,
                "18.03.2025"},
        RowCase{"lead 3 does not draw four days before",
                {"19", "", "", "3", "Имя", "19.03.2025", "Да"},
                true,
                false,
                "19.03.2025"},
        RowCase{"due today is drawn and stays",
                {"15", "", "", "0", "Имя", "15.03.2025", "Да"},
                true,
                true,
                "15.03.2025"},
        RowCase{"due yesterday is drawn and advanced",
                {"14", "", "", "0", "Имя", "14.03.2025", "Да"},
                true,
                true,
                "14.04.2025"},
        RowCase{"due yesterday without auto-advance stays",
                {"14", "", "", "0", "Имя", "14.03.2025", "Да"},
                false,
                true,
                "14.03.2025"},
        RowCase{"a past one-time event is drawn and keeps its date",
                {"1", "1", "2020", "0", "Имя", "01.01.2020", "Да"},
                true,
                true,
                "01.01.2020"},
        RowCase{"an advanced date is written in the user's format",
                {"1", "1", "2020", "0", "Имя", "1.1.20", "Да"},
                true,
                true,
                "01.01.2020"},
        RowCase{
            "closed", {"14", "", "", "5", "Имя", "14.03.2025", "Нет"}, true, false, "14.03.2025"},
        RowCase{"flag in other case",
                {"14", "", "", "5", "Имя", "14.03.2025", "да"},
                true,
                false,
                "14.03.2025"},
        RowCase{"flag with a blank",
                {"14", "", "", "5", "Имя", "14.03.2025", "Да "},
                true,
                false,
                "14.03.2025"},
        RowCase{"no flag", {"14", "", "", "5", "Имя", "14.03.2025", ""}, true, false, "14.03.2025"},
        RowCase{"a negative lead starts after the date",
                {"13", "", "", "-2", "Имя", "13.03.2025", "Да"},
                false,
                true,
                "13.03.2025"},
        RowCase{"a negative lead that keeps a passed event hidden",
                {"14", "", "", "-2", "Имя", "14.03.2025", "Да"},
                false,
                false,
                "14.03.2025"},
        RowCase{"a hidden passed event still advances",
                {"14", "", "", "-2", "Имя", "14.03.2025", "Да"},
                true,
                false,
                "14.04.2025"},
        RowCase{"a lead with blanks before it",
                {"18", "", "", " \t3", "Имя", "18.03.2025", "Да"},
                true,
                true,
                "18.03.2025"},
        RowCase{"the largest lead reaches from the last year",
                {"1", "1", "9999", "2147483647", "Имя", "01.01.9999", "Да"},
                true,
                true,
                "01.01.9999"},
        RowCase{"the smallest lead never starts",
                {"1", "1", "1", "-2147483648", "Имя", "01.01.0001", "Да"},
                false,
                false,
                "01.01.0001"}));

// Lines follow the table and not the dates, so the event of 15.03 comes before that of 10.03. The
// third row has no name and is passed over before its unreadable date can raise an error.
TEST(BuildReminderLines, WrapsEachDueRowInTableOrder) {
    EventTable table = TableOf({
        {"", "", "", "0", "День рождения мамы и папы", "15.03.2025", "Да"},
        {"", "", "", "0", "Позже", "20.03.2025", "Да"},
        {"", "", "", "", "", "не дата", ""},
        {"", "", "", "0", "Поздравление", "10.03.2025", "Да"},
    });
    ReminderLines lines;
    // This line must be gone afterwards: the call replaces what the collection held.
    lines.AddReminderLine("from an earlier cycle", 50);

    BuildReminderLines(table, ReferenceContext(), 20, false, lines);

    // The expected lines agree with a limit of 20 UTF-8 bytes, two per Cyrillic letter.
    // "Поздравление" takes 24, so the bullet is left alone; the next line holds two blanks and
    // nine letters, 2 + 18 = 20, and three letters remain. The extra parentheses keep the macro
    // from splitting the list at its commas.
    EXPECT_EQ(Filled(lines), (Lines{"● День ", "  рождения ", "  мамы и ", "  папы", "● ",
                                    "  Поздравле", "  ние"}));
}

TEST(BuildReminderLines, UsesTheNameAsItStands) {
    EventTable table = TableOf({{"", "", "", "0", " a ", "15.03.2025", "Да"}});
    ReminderLines lines;
    BuildReminderLines(table, ReferenceContext(), 20, false, lines);
    // Two blanks follow the bullet: its own and the one that begins the name.
    EXPECT_EQ(Filled(lines), (Lines{"●  a "}));
}

TEST(BuildReminderLines, SkipsRowsWithoutAName) {
    // The date has passed, the flag is set and auto-advance is on, so only the empty name keeps
    // this row from moving. Its empty lead would raise an error if parsed, so the name has to be
    // checked first.
    const Row nameless = {"14", "", "", "", "", "14.03.2025", "Да"};
    EventTable table = TableOf({nameless, {"", "", "", "", "", "", ""}});
    ReminderLines lines;

    EXPECT_FALSE(BuildReminderLines(table, ReferenceContext(), 20, true, lines));

    EXPECT_EQ(lines.LineCount(), 0);
    EXPECT_EQ(RowAt(table, 1), nameless);
}

TEST(BuildReminderLines, AnEmptyTableGivesNoLines) {
    EventTable table;
    ReminderLines lines;
    EXPECT_FALSE(BuildReminderLines(table, ReferenceContext(), 20, true, lines));
    EXPECT_EQ(lines.LineCount(), 0);
}

struct FailureCase {
    const char* what;
    Row row;
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.what;
}

class BuildFailureTest : public ::testing::TestWithParam<FailureCase> {};

// A failing row ends the work; a passed event before it keeps its new date.
TEST_P(BuildFailureTest, RaisesAndKeepsEarlierAdvances) {
    const FailureCase& c = GetParam();
    // Row 1 is advanced before row 2 fails, so the table has changed although the exception leaves
    // the caller without a return value to say so.
    EventTable table = TableOf({{"14", "", "", "0", "Раньше", "14.03.2025", "Да"}, c.row});
    ReminderLines lines;
    try {
        BuildReminderLines(table, ReferenceContext(), 20, true, lines);
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.what(), c.message);
    }
    EXPECT_EQ(table.Cells(ColNextDate, 1), "14.04.2025");
    EXPECT_EQ(RowAt(table, 2), c.row);
}

// Two cases are closed rows with "Нет": lead and date are parsed whatever the flag says, so a bad
// cell raises an error even where nothing would be drawn. A blank after the lead is refused,
// though BuildRowTest accepts blanks before it.
INSTANTIATE_TEST_SUITE_P(
    Cells, BuildFailureTest,
    ::testing::Values(FailureCase{"empty lead on a closed row",
                                  {"", "", "", "", "Имя", "20.03.2025", "Нет"},
                                  "\"\" is an invalid integer"},
                      FailureCase{"lead with a blank after it",
                                  {"", "", "", "3 ", "Имя", "20.03.2025", "Да"},
                                  "\"3 \" is an invalid integer"},
                      FailureCase{"next date that is no date text",
                                  {"", "", "", "0", "Имя", "morgen", "Да"},
                                  "\"morgen\" is not a valid date format"},
                      FailureCase{"next date on a day that does not exist",
                                  {"", "", "", "0", "Имя", "32.03.2025", "Нет"},
                                  "Invalid date"}));

struct SettingCase {
    std::string text;
    std::int32_t value;
};

void PrintTo(const SettingCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ParseSettingNumberTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(ParseSettingNumberTest, IgnoresBlanksAndControlsAround) {
    EXPECT_EQ(ParseSettingNumber(GetParam().text), GetParam().value);
}

// Blanks and control characters up to \x1f are dropped at both ends, and a leading $ marks a
// hexadecimal number, so $10 gives 16.
INSTANTIATE_TEST_SUITE_P(Texts, ParseSettingNumberTest,
                         ::testing::Values(SettingCase{"20", 20}, SettingCase{" 20 ", 20},
                                           SettingCase{"\t\r\n-7\x01\x1f", -7},
                                           SettingCase{"  $10\r\n", 16}));

// Blanks inside the text, 0x7f and the UTF-8 no-break space are not trimmed, so they make the
// number invalid and appear in the message. The literals are split after \x7f because a hex escape
// takes in every hex digit that follows and would swallow the 5.
TEST(ParseSettingNumber, QuotesTheTrimmedText) {
    for (const auto& [text, quoted] :
         std::vector<std::pair<std::string, std::string>>{{"", "\"\""},
                                                          {" \t ", "\"\""},
                                                          {" 2 0 ", "\"2 0\""},
                                                          {"\x7f"
                                                           "5",
                                                           "\"\x7f"
                                                           "5\""},
                                                          {" 5\xc2\xa0", "\"5\xc2\xa0\""}}) {
        try {
            ParseSettingNumber(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.what(), quoted + " is an invalid integer");
        }
    }
}

} // namespace
} // namespace ternak
