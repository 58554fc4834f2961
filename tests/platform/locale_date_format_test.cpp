/*
 * Checks how a strftime date format becomes a DateFormat, a pattern with its separator, and how
 * the user's locale yields one. A parameterised suite feeds accepted formats to
 * DateFormatFromStrftime, and single tests cover refused formats, quoting and SeparatorOfPattern.
 * The last tests call LocaleDateFormat while LC_ALL, which the whole process shares, is changed
 * for the length of the call.
 */
#include "platform/locale_date_format.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

struct StrftimeCase {
    std::string strftime;
    std::string pattern;
    char separator;
};

void PrintTo(const StrftimeCase& c, std::ostream* out) {
    *out << c.strftime;
}

class DateFormatFromStrftimeTest : public ::testing::TestWithParam<StrftimeCase> {};

TEST_P(DateFormatFromStrftimeTest, Translates) {
    const std::optional<DateFormat> format = DateFormatFromStrftime(GetParam().strftime);
    // An assertion, not an expectation: the lines below read through the optional, which must hold
    // a value.
    ASSERT_TRUE(format.has_value());
    EXPECT_EQ(format->pattern, GetParam().pattern);
    EXPECT_EQ(format->separator, GetParam().separator);
}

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
    for (std::string format :
         {"", "%x", "%d.%b.%Y", "%d.%m", "%A %d.%m.%Y", "%d.%m.%Y %", "%", "%Y年%m月%d日"}) {
        EXPECT_FALSE(DateFormatFromStrftime(format).has_value()) << format;
    }
}

TEST(DateFormatFromStrftime, QuotesLettersThatWouldReadAsPatternLetters) {
    const std::optional<DateFormat> format = DateFormatFromStrftime("%d day %m %Y");
    ASSERT_TRUE(format.has_value());
    // Each literal letter gets its own pair of quotes, so "day" becomes 'd''a''y' and not 'day'.
    EXPECT_EQ(format->pattern, "dd 'd''a''y' MM yyyy");
}

TEST(SeparatorOfPattern, IsTheFirstCharacterThatIsNoLetterOrQuote) {
    EXPECT_EQ(SeparatorOfPattern("dd.MM.yyyy"), '.');
    EXPECT_EQ(SeparatorOfPattern("'x'yyyy-mm"), 'x');
    EXPECT_EQ(SeparatorOfPattern("ddmmyy"), '/');
    EXPECT_EQ(SeparatorOfPattern(""), '/');
}

// Runs with the user's locale set to `name`; false when the system lacks that locale.
bool WithLocale(const char* name, DateFormat& format) {
    const locale_t probe = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(nullptr));
    if (probe == static_cast<locale_t>(nullptr)) {
        return false;
    }
    // Only the locale's presence matters, so the probe is freed at once. The name reaches
    // LocaleDateFormat through LC_ALL.
    freelocale(probe);
    const char* saved = std::getenv("LC_ALL");
    // Copied before the setenv below, which may invalidate the text getenv points to.
    const std::string restore = saved != nullptr ? saved : "";
    setenv("LC_ALL", name, 1);
    format = LocaleDateFormat();
    // A variable that was unset is removed again, not left as an empty string.
    saved != nullptr ? setenv("LC_ALL", restore.c_str(), 1) : unsetenv("LC_ALL");
    return true;
}

// FAIL and GTEST_SKIP return from this function only, so the caller has to return by itself after
// the call.
void RequireLocale(const char* name) {
    if (std::getenv("TERNAK_REQUIRE_LOCALES") != nullptr) {
        FAIL() << name << " is not installed (scripts/test.sh generates it)";
    }
    GTEST_SKIP() << name << " is not installed";
}

TEST(LocaleDateFormat, RussianLocaleGivesTheReferenceFormat) {
    DateFormat format;
    if (!WithLocale("ru_RU.UTF-8", format)) {
        RequireLocale("ru_RU.UTF-8");
        return;
    }
    EXPECT_EQ(format, DateFormat::Reference());
}

TEST(LocaleDateFormat, TheCLocaleGivesAmericanOrder) {
    DateFormat format;
    ASSERT_TRUE(WithLocale("C", format));
    EXPECT_EQ(format, (DateFormat{"MM/dd/yy", '/'}));
}

} // namespace
} // namespace ternak::platform
