#include "program/next_day.h"

#include <algorithm>

namespace ternak::program {
namespace {

using std::chrono::days;
using std::chrono::local_days;
using std::chrono::local_seconds;
using std::chrono::sys_seconds;

local_days DayOf(local_seconds time) {
    return std::chrono::floor<days>(time);
}

} // namespace

std::chrono::milliseconds UntilNextDay(std::chrono::system_clock::time_point now,
                                       const LocalTimeAt& localTimeAt) {
    const sys_seconds second = std::chrono::floor<std::chrono::seconds>(now);
    const local_seconds here = localTimeAt(second);
    const local_days today = DayOf(here);
    // Midnight, if the offset stays as it is until then.
    sys_seconds midnight = second + (today + days(1) - here);
    const local_seconds there = localTimeAt(midnight);
    if (DayOf(there) == today) {
        // The clocks went back: the rest of the longer day.
        midnight += DayOf(there) + days(1) - there;
    } else if (there != DayOf(there)) {
        // The clocks went forward: the new day began that much earlier, unless the change itself
        // skipped midnight and the new day begins with it.
        const sys_seconds earlier = midnight - (there - DayOf(there));
        if (DayOf(localTimeAt(earlier)) != today) {
            midnight = earlier;
        }
    }
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(midnight - now);
    return std::max(delay, std::chrono::milliseconds(1));
}

} // namespace ternak::program
