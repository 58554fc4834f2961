/*
 * Checks the translation of strftime formats into date patterns and the choice of a pattern's
 * separator, on plain strings and without touching the system's locale.
 */
#include "platform/system/locale_date_format.h"

#include <string>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

struct StrftimeCase {
    std::string strftime;
    std::string pattern;
    char separator;
};

// GoogleTest finds this by argument-dependent lookup and shows the format in place of the struct's
// raw bytes.
void PrintTo(const StrftimeCase& c, std::ostream* out) {
    *out << c.strftime;
}

class DateFormatFromStrftimeTest : public ::testing::TestWithParam<StrftimeCase> {};

TEST_P(DateFormatFromStrftimeTest, Translates) {
    const std::optional<DateFormat> format = DateFormatFromStrftime(GetParam().strftime);
    ASSERT_TRUE(format.has_value());
    EXPECT_EQ(format->pattern, GetParam().pattern);
    EXPECT_EQ(format->separator, GetParam().separator);
}

// "%F" and "%D" are shorthands for "%Y-%m-%d" and "%m/%d/%y" and must expand to the same patterns.
// "%e" and "%-d" both give the unpadded "d", and "%y" stays "yy" here.
INSTANTIATE_TEST_SUITE_P(Formats, DateFormatFromStrftimeTest,
                         ::testing::Values(StrftimeCase{"%d.%m.%Y", "dd.MM.yyyy", '.'},
                                           StrftimeCase{"%m/%d/%y", "MM/dd/yy", '/'},
                                           StrftimeCase{"%Y-%m-%d", "yyyy-MM-dd", '-'},
                                           StrftimeCase{"%F", "yyyy-MM-dd", '-'},
                                           StrftimeCase{"%D", "MM/dd/yy", '/'},
                                           StrftimeCase{"%e/%m/%Y", "d/MM/yyyy", '/'},
                                           StrftimeCase{"%-d.%-m.%Y", "d.M.yyyy", '.'},
                                           StrftimeCase{"%d %m %Y", "dd MM yyyy", ' '}));

TEST(DateFormatFromStrftime, RefusesWhatAPatternCannotHold) {
    // Refused are formats with a part missing, such as "%d.%m" without a year, with names of
    // months or weekdays, or with a "%" that nothing follows.
    for (std::string format :
         {"", "%x", "%d.%b.%Y", "%d.%m", "%A %d.%m.%Y", "%d.%m.%Y %", "%", "%Y年%m月%d日"}) {
        EXPECT_FALSE(DateFormatFromStrftime(format).has_value()) << format;
    }
}

TEST(DateFormatFromStrftime, QuotesLettersThatWouldReadAsPatternLetters) {
    const std::optional<DateFormat> format = DateFormatFromStrftime("%d day %m %Y");
    ASSERT_TRUE(format.has_value());
    EXPECT_EQ(format->pattern, "dd 'd''a''y' MM yyyy");
}

TEST(SeparatorOfPattern, IsTheFirstCharacterThatIsNoLetterOrQuote) {
    EXPECT_EQ(SeparatorOfPattern("dd.MM.yyyy"), '.');
    // The quoted "x" counts, since it is not one of the pattern's letters; "/" is the answer when
    // nothing is found.
    EXPECT_EQ(SeparatorOfPattern("'x'yyyy-mm"), 'x');
    EXPECT_EQ(SeparatorOfPattern("ddmmyy"), '/');
    EXPECT_EQ(SeparatorOfPattern(""), '/');
}

} // namespace
} // namespace ternak::platform
