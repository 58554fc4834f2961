// The wait for the next local day, in made-up time zones: a plain day, the days on which the
// clocks go forward or back, and changes that skip or repeat midnight itself.
#include "program/next_day.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace ternak::program {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// A zone whose offset from UTC changes once, at `change` (UTC).
struct Zone {
    minutes before;
    minutes after;
    sys_seconds change;

    local_seconds LocalTime(sys_seconds instant) const {
        const minutes offset = instant < change ? before : after;
        return local_seconds((instant + offset).time_since_epoch());
    }
    // The UTC instant of a local time that the zone shows but once.
    sys_seconds Instant(local_seconds local) const {
        const sys_seconds early(local.time_since_epoch() - before);
        return early < change ? early : sys_seconds(local.time_since_epoch() - after);
    }
};

sys_seconds Utc(year_month_day day, hours hour, minutes minute = 0min) {
    return sys_days(day) + hour + minute;
}

local_seconds Local(year_month_day day, hours hour, minutes minute = 0min) {
    return local_days(day) + hour + minute;
}

// Central Europe in 2025: an hour ahead of UTC in winter, two in summer.
const Zone SpringForward{60min, 120min, Utc(2025y / March / 30, 1h)};
const Zone FallBack{120min, 60min, Utc(2025y / October / 26, 1h)};
// Clocks that go from midnight to one o'clock, and from midnight back to eleven the evening before.
const Zone SkipsMidnight{-180min, -120min, Utc(2025y / November / 2, 3h)};
const Zone RepeatsTheEvening{-120min, -180min, Utc(2025y / November / 2, 2h)};

struct Wait {
    std::string name;
    Zone zone;
    local_seconds now;
    milliseconds expected;
};

void PrintTo(const Wait& wait, std::ostream* out) {
    *out << wait.name;
}

class UntilNextDayTest : public ::testing::TestWithParam<Wait> {};

TEST_P(UntilNextDayTest, EndsWhenTheLocalDateChanges) {
    const Wait& wait = GetParam();
    const Zone zone = wait.zone;
    const LocalTimeAt localTime = [zone](sys_seconds instant) { return zone.LocalTime(instant); };
    const sys_seconds now = zone.Instant(wait.now);
    const milliseconds delay = UntilNextDay(now, localTime);
    EXPECT_EQ(delay, wait.expected);
    // The date changes then, and not a second before.
    const local_days today = floor<days>(zone.LocalTime(now));
    EXPECT_NE(floor<days>(zone.LocalTime(time_point_cast<seconds>(now + delay))), today);
    EXPECT_EQ(floor<days>(zone.LocalTime(time_point_cast<seconds>(now + delay - 1s))), today);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, UntilNextDayTest,
    ::testing::Values(
        Wait{"a plain day", SpringForward, Local(2025y / March / 15, 10h), 14h},
        Wait{"at midnight the whole day", SpringForward, Local(2025y / March / 15, 0h), 24h},
        Wait{"the evening before the clocks go forward", SpringForward,
             Local(2025y / March / 29, 20h), 4h},
        Wait{"the day the clocks go forward", SpringForward, Local(2025y / March / 30, 0h, 30min),
             22h + 30min},
        Wait{"after the clocks went forward", SpringForward, Local(2025y / March / 30, 12h), 12h},
        Wait{"the day the clocks go back", FallBack, Local(2025y / October / 26, 0h, 30min),
             24h + 30min},
        Wait{"a change that skips midnight", SkipsMidnight, Local(2025y / November / 1, 22h), 2h},
        Wait{"a change back to the evening before", RepeatsTheEvening,
             Local(2025y / November / 1, 20h), 5h}));

TEST(UntilNextDay, CountsTheSecondsPartFromNow) {
    const LocalTimeAt utc = [](sys_seconds instant) {
        return local_seconds(instant.time_since_epoch());
    };
    const auto now = Utc(2025y / March / 15, 23h, 59min) + 59s + 250ms;
    EXPECT_EQ(UntilNextDay(now, utc), 750ms);
    EXPECT_EQ(UntilNextDay(Utc(2025y / March / 16, 0h), utc), 24h);
}

} // namespace
} // namespace ternak::program
