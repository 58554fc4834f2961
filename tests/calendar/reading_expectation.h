#pragma once

#include "calendar/calendar_event.h"

#include <optional>

#include <gtest/gtest.h>

namespace ternak::testing {

// The reading of a one-event text: that event, or nothing and one skipped.
inline void ExpectReading(const CalendarReading& reading,
                          const std::optional<CalendarEvent>& expected, const char* what) {
    if (expected) {
        ASSERT_EQ(reading.events.size(), 1u) << what;
        EXPECT_EQ(reading.events[0], *expected) << what;
        EXPECT_EQ(reading.skipped, 0) << what;
    } else {
        EXPECT_TRUE(reading.events.empty()) << what;
        EXPECT_EQ(reading.skipped, 1) << what;
    }
}

} // namespace ternak::testing
