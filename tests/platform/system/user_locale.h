#pragma once

#include <cstdlib>

#include <windows.h>

#include <gtest/gtest.h>

// Wine takes the user's locale from LANG; CTest runs the tests for each locale with its LANG.
// Elsewhere a test for another locale is skipped, unless the locales are required.
#define TERNAK_REQUIRE_USER_LANGUAGE(language)                                                     \
    if (PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())) != (language)) {                       \
        if (std::getenv("TERNAK_REQUIRE_LOCALES") != nullptr) {                                    \
            FAIL() << "the user's locale is " << GetUserDefaultLCID() << ", not " #language;       \
        }                                                                                          \
        GTEST_SKIP() << "the user's locale is not " #language;                                     \
    }
