/*
 * Wraps UTF-8 texts with ReminderLines and compares the resulting lines as whole vectors. Lengths
 * are counted in bytes, and a continuation line starts with two blanks that count towards its
 * maximum. WrapTest feeds one text to a fresh object, while the later tests add several reminders
 * to one object to see that lines append, that Clear empties the slots and that lines past the
 * last slot are dropped.
 */
#include "composer/reminder_lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using Lines = std::vector<std::string>;

Lines Filled(const ReminderLines& lines) {
    return {lines.Lines().begin(), lines.Lines().end()};
}

struct WrapCase {
    const char* what;
    std::string text;
    // Counted in bytes: a Cyrillic letter takes two and the bullet three, so "● " uses four.
    int maxLength;
    Lines lines;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in WrapCase's
// namespace. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << c.what;
}

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, SplitsIntoLines) {
    const WrapCase& c = GetParam();
    ReminderLines lines;
    lines.AddReminderLine(c.text, c.maxLength);
    EXPECT_EQ(Filled(lines), c.lines);
    EXPECT_EQ(lines.LineCount(), static_cast<int>(c.lines.size()));
}

// The break goes after the last blank in reach, else before the character that does not fit. With
// a maximum of 20, "● День " has 3 + 1 + 8 + 1 = 13 bytes and "рождения" would add 16, so the line
// ends there. A character wider than the room is still placed, as "  Д" with 4 bytes under a
// maximum of 3; otherwise wrapping would never advance.
INSTANTIATE_TEST_SUITE_P(
    Bytes, WrapTest,
    ::testing::Values(
        WrapCase{"a name over several blanks",
                 "● День рождения мамы и папы",
                 20,
                 {"● День ", "  рождения ", "  мамы и ", "  папы"}},
        WrapCase{"a word longer than a line", "● Поздравление", 20, {"● ", "  Поздравле", "  ние"}},
        WrapCase{"exactly the maximum", "● abcdef", 10, {"● abcdef"}},
        WrapCase{"one byte over, split at the bullet", "● abcdef", 9, {"● ", "  abcdef"}},
        WrapCase{"the last blank in reach wins", "ab cd ef", 5, {"ab ", "  cd ", "  ef"}},
        WrapCase{
            "a blank at position 2 is no split point", "a bcdefg", 4, {"a bc", "  de", "  fg"}},
        WrapCase{"blanks after the split stay behind the prefix",
                 "abc  def",
                 4,
                 {"abc ", "   ", "  de", "  f"}},
        WrapCase{"a cut inside a letter moves back to its start", "● ДД", 5, {"● ", "  Д", "  Д"}},
        WrapCase{"a first line is cut before a letter", "ДД", 3, {"Д", "  Д"}},
        WrapCase{"a three-byte character is kept whole", "ab●●", 6, {"ab●", "  ●"}},
        WrapCase{"a four-byte character is kept whole",
                 "a\xF0\x9F\x98\x80" "b",
                 4,
                 {"a", "  \xF0\x9F\x98\x80", "  b"}},
        WrapCase{"a letter longer than the room still moves on",
                 "● ДДД",
                 3,
                 {"●", "   ", "  Д", "  Д", "  Д"}},
        WrapCase{"three bytes still move on", "abcdef", 3, {"abc", "  d", "  e", "  f"}},
        WrapCase{"the empty text is one empty line", "", 20, {""}},
        WrapCase{"below three bytes a text fits as it stands", "ab", 2, {"ab"}},
        WrapCase{
            "below three bytes a longer text stays whole", "● Поздравление", 2, {"● Поздравление"}},
        WrapCase{"a maximum of 0 keeps the text whole", "● a b", 0, {"● a b"}},
        WrapCase{"a negative maximum keeps the text whole", "● a b", -7, {"● a b"}}));

TEST(ReminderLines, LaterRemindersFollowWithoutGap) {
    ReminderLines lines;
    lines.AddReminderLine("● Поздравление", 20);
    lines.AddReminderLine("● Чай", 20);
    lines.AddReminderLine("● a b", 4);
    // The counts add up to 3 + 1 + 3 = 7. The maximum belongs to the single call, so the last text
    // breaks at 4 bytes though the others had 20.
    EXPECT_EQ(Filled(lines), (Lines{"● ", "  Поздравле", "  ние", "● Чай", "● ", "  a ", "  b"}));
    EXPECT_EQ(lines.LineCount(), 7);
}

TEST(ReminderLines, ClearStartsAgainAtTheFirstSlot) {
    ReminderLines lines;
    lines.AddReminderLine("● a b c", 4);
    lines.Clear();
    EXPECT_EQ(lines.LineCount(), 0);
    EXPECT_TRUE(lines.Lines().empty());
    lines.AddReminderLine("● d", 20);
    EXPECT_EQ(Filled(lines), (Lines{"● d"}));
}

TEST(ReminderLines, DropsLinesBeyondTheLastSlot) {
    ReminderLines lines;
    // Starting at 1 leaves one slot free: with 100 slots, "● 1" to "● 99" fill indexes 0 to 98.
    for (int k = 1; k < ReminderLines::SlotCount; ++k) {
        lines.AddReminderLine("● " + std::to_string(k), 20);
    }
    // Three lines for the one slot left: only the first is kept.
    lines.AddReminderLine("● Поздравление", 20);
    lines.AddReminderLine("● later", 20);

    ASSERT_EQ(lines.LineCount(), ReminderLines::SlotCount);
    ASSERT_EQ(lines.Lines().size(), static_cast<std::size_t>(ReminderLines::SlotCount));
    EXPECT_EQ(lines.Lines()[98], "● 99");
    EXPECT_EQ(lines.Lines()[99], "● ");
}

// Only what fits into the slots is wrapped: a name of megabytes gives the lines its beginning
// gives, up to the last slot.
TEST(ReminderLines, NameOfMegabytesFillsTheSlotsWithTheLinesOfItsBeginning) {
    constexpr std::size_t Megabytes = 8u << 20;
    // Every continuation line holds one word and its blank; the first is the bullet alone.
    std::string words = "● ";
    while (words.size() < Megabytes) {
        words += "abcdefghi ";
    }
    ReminderLines regular;
    regular.AddReminderLine(words, 12);
    // Two prefix blanks and the ten bytes of "abcdefghi " make exactly 12. After the bullet's four
    // bytes eight are left and no blank lies within them, so the first line breaks behind the
    // bullet.
    Lines expected{"● "};
    expected.resize(ReminderLines::SlotCount, "  abcdefghi ");
    EXPECT_EQ(Filled(regular), expected);

    // 100 lines of 40 bytes take less than 4 KB of the name.
    std::string name = "● ";
    while (name.size() < Megabytes) {
        name += "День рождения мамы и папы, Поздравление! ";
    }
    ReminderLines whole;
    ReminderLines beginning;
    whole.AddReminderLine("● Чай", 40);
    beginning.AddReminderLine("● Чай", 40);
    whole.AddReminderLine(name, 40);
    // The cut at 8192 bytes may fall inside a letter, which cannot show: the slots are full after
    // less than half of them.
    beginning.AddReminderLine(name.substr(0, 8 * 1024), 40);
    EXPECT_EQ(whole.LineCount(), ReminderLines::SlotCount);
    EXPECT_EQ(Filled(whole), Filled(beginning));
}

} // namespace
} // namespace ternak
