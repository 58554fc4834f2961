#pragma once

#include <chrono>
#include <functional>

namespace ternak::program {

// The local wall-clock time at an instant, by the time zone's offset in force then.
using LocalTimeAt = std::function<std::chrono::local_seconds(std::chrono::sys_seconds)>;

// How long from `now` until the local date changes. The day's length is the time zone's: a day
// on which the clocks go forward or back is an hour shorter or longer, and where a change skips
// midnight the new date begins with it. Never zero.
std::chrono::milliseconds UntilNextDay(std::chrono::system_clock::time_point now,
                                       const LocalTimeAt& localTimeAt);

} // namespace ternak::program
