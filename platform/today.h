#pragma once

#include "events/dates.h"

#include <chrono>

namespace ternak::platform {

// The local wall-clock time at an instant, by the system's time zone.
std::chrono::local_seconds LocalTimeAt(std::chrono::sys_seconds instant);

// The current calendar date in local time.
Date Today();

} // namespace ternak::platform
