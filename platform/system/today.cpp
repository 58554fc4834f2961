/*
 * Turns instants into local wall-clock time through the C library's time zone conversion.
 * LocalTimeAt and UtcOffsetAt both go through LocalFieldsAt and then WallClockOf; where the
 * conversion fails, the first goes on with zeroed fields and the second returns nothing. Today
 * builds on LocalTimeAt.
 */
#include "platform/system/today.h"

#include <ctime>

namespace ternak::platform {
namespace {

// The system's local calendar fields of an instant; nothing for one it cannot convert.
std::optional<std::tm> LocalFieldsAt(std::chrono::sys_seconds instant) {
    // Straight from the seconds: through system_clock's nanoseconds, an instant past 2262
    // would overflow.
    const auto time = static_cast<std::time_t>(instant.time_since_epoch().count());
    std::tm local{};
#ifdef _WIN32
    // Windows takes the result first and returns zero on success; the POSIX call takes the time
    // first and returns null on failure.
    const bool converted = localtime_s(&local, &time) == 0;
#else
    const bool converted = localtime_r(&time, &local) != nullptr;
#endif
    return converted ? std::optional(local) : std::nullopt;
}

std::chrono::local_seconds WallClockOf(const std::tm& local) {
    // std::tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 2 is March 2024.
    const Date day{std::chrono::year(local.tm_year + 1900),
                   std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                   std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    return std::chrono::local_days(day) + std::chrono::hours(local.tm_hour) +
           std::chrono::minutes(local.tm_min) + std::chrono::seconds(local.tm_sec);
}

} // namespace

std::chrono::local_seconds LocalTimeAt(std::chrono::sys_seconds instant) {
    return WallClockOf(LocalFieldsAt(instant).value_or(std::tm{}));
}

std::optional<std::chrono::seconds> UtcOffsetAt(std::chrono::sys_seconds instant) {
    const std::optional<std::tm> local = LocalFieldsAt(instant);
    if (!local) {
        return std::nullopt;
    }
    // Local 15:00 at 12:00 UTC gives 10800 seconds; a local clock behind UTC gives a negative
    // result.
    return WallClockOf(*local).time_since_epoch() - instant.time_since_epoch();
}

Date Today() {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Cut to days after the shift to local time, so the date changes at local midnight, not at
    // UTC's.
    return Date(std::chrono::floor<std::chrono::days>(LocalTimeAt(now)));
}

} // namespace ternak::platform
