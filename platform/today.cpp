/*
 * Gives the local wall-clock time of an instant and, from it, the current local date.
 */
#include "platform/today.h"

#include <ctime>

namespace ternak::platform {

std::chrono::local_seconds LocalTimeAt(std::chrono::sys_seconds instant) {
    const std::time_t time = std::chrono::system_clock::to_time_t(instant);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &time);
#else
    localtime_r(&time, &local);
#endif
    // The year field counts from 1900 and the month field from 0, so 124 and 2 mean March 2024.
    const Date day{std::chrono::year(local.tm_year + 1900),
                   std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                   std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    return std::chrono::local_days(day) + std::chrono::hours(local.tm_hour) +
           std::chrono::minutes(local.tm_min) + std::chrono::seconds(local.tm_sec);
}

Date Today() {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Flooring local time rather than UTC makes the date change at local midnight.
    return Date(std::chrono::floor<std::chrono::days>(LocalTimeAt(now)));
}

} // namespace ternak::platform
