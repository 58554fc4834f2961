/*
 * Checks LocaleDateFormat against named POSIX locales by changing LC_ALL around the call. A locale
 * the system lacks skips its test, or fails it when TERNAK_REQUIRE_LOCALES is set.
 */
#include "platform/system/locale_date_format.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

// Runs with the user's locale set to `name`; false when the system lacks that locale.
bool WithLocale(const char* name, DateFormat& format) {
    const locale_t probe = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(nullptr));
    if (probe == static_cast<locale_t>(nullptr)) {
        return false;
    }
    freelocale(probe);
    const char* saved = std::getenv("LC_ALL");
    const std::string restore = saved != nullptr ? saved : "";
    // LC_ALL outranks LC_TIME and LANG, so the result does not depend on how those are set where
    // the tests run.
    setenv("LC_ALL", name, 1);
    format = LocaleDateFormat();
    saved != nullptr ? setenv("LC_ALL", restore.c_str(), 1) : unsetenv("LC_ALL");
    return true;
}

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

TEST(LocaleDateFormat, TheCLocaleGivesAmericanOrderWithTheWholeYear) {
    DateFormat format;
    ASSERT_TRUE(WithLocale("C", format));
    // The C locale's own date format is "%m/%d/%y"; the two-digit year is expected to come out as
    // "yyyy".
    EXPECT_EQ(format, (DateFormat{"MM/dd/yyyy", '/'}));
}

} // namespace
} // namespace ternak::platform
