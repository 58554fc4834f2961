#pragma once

#include "events/dates.h"

#include <chrono>
#include <optional>

namespace ternak::platform {

// The local wall-clock time at an instant, by the system's time zone.
std::chrono::local_seconds LocalTimeAt(std::chrono::sys_seconds instant);

// How far the local wall-clock time runs ahead of UTC at an instant; nothing for an instant the
// system cannot convert (years beyond its reach).
std::optional<std::chrono::seconds> UtcOffsetAt(std::chrono::sys_seconds instant);

// The current calendar date in local time.
Date Today();

} // namespace ternak::platform
