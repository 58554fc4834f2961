#pragma once

#include "events/dates.h"

#include <chrono>
#include <optional>

namespace ternak {

// The most days a month (1 to 12) can have, February's 29 among them; 31 for no month, as for a
// monthly event.
int LongestMonth(std::optional<int> month);

// Day `day` of that month, or the month's last day when the month is shorter: where a repeating
// row falls in a month that lacks its day.
Date DayOrLastDay(std::chrono::year_month month, int day);

// The first day on or after `from` on which an event falls that repeats on `day` of every month,
// or of `month` every year, a shorter month's last day standing in.
Date FirstRepeatFrom(Date from, int day, std::optional<int> month);

} // namespace ternak
