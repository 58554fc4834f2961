/*
 * Checks LocaleDateFormat against the Windows user's locale. The language tests need a matching
 * user locale and otherwise skip or fail.
 */
#include "platform/system/locale_date_format.h"
#include "platform/system/user_locale.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

TEST(LocaleDateFormat, MakesTheUserLocaleTheThreadLocale) {
    // Called for its side effect on the thread's locale; the format itself is not looked at.
    LocaleDateFormat();
    EXPECT_EQ(GetThreadLocale(), GetUserDefaultLCID());
}

TEST(RussianUserLocale, GivesTheReferenceDateFormat) {
    TERNAK_REQUIRE_USER_LANGUAGE(LANG_RUSSIAN);
    EXPECT_EQ(GetACP(), 1251u);
    EXPECT_EQ(LocaleDateFormat(), DateFormat::Reference());
}

TEST(EnglishUserLocale, GivesMonthFirstWithSlashes) {
    TERNAK_REQUIRE_USER_LANGUAGE(LANG_ENGLISH);
    EXPECT_EQ(LocaleDateFormat(), (DateFormat{"M/d/yyyy", '/'}));
}

} // namespace
} // namespace ternak::platform
