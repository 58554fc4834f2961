/*
 * Checks the reading of a one-event text against its single expected outcome: exactly one event
 * and nothing skipped, or the reverse.
 */
#pragma once

#include "calendar/calendar_event.h"

#include <variant>

#include <gtest/gtest.h>

namespace ternak::testing {

// What a one-event text gives: the event, or the reason it was skipped.
using Reading = std::variant<CalendarEvent, SkipReason>;

inline void ExpectReading(const CalendarReading& reading, const Reading& expected,
                          const char* what) {
    if (const CalendarEvent* event = std::get_if<CalendarEvent>(&expected)) {
        // Fatal, since the next line indexes element 0; it leaves only this function, not the
        // calling test.
        ASSERT_EQ(reading.events.size(), 1u) << what;
        EXPECT_EQ(reading.events[0], *event) << what;
        EXPECT_TRUE(reading.skipped.empty()) << what;
    } else {
        EXPECT_TRUE(reading.events.empty()) << what;
        ASSERT_EQ(reading.skipped.size(), 1u) << what;
        // Comparing the texts makes a failure print the reasons in words.
        EXPECT_EQ(SkipReasonText(reading.skipped[0].reason, Language::English),
                  SkipReasonText(std::get<SkipReason>(expected), Language::English))
            << what;
    }
}

} // namespace ternak::testing
