/*
 * Calendar arithmetic for repeating days: a day the month lacks becomes that month's last day, and
 * the search for the next repeat builds each candidate that way.
 */
#include "calendar/month_days.h"

namespace ternak {

int LongestMonth(std::optional<int> month) {
    if (!month) {
        return 31;
    }
    // 2000 is a leap year, so February gives 29.
    const auto last = std::chrono::year(2000) / std::chrono::month(static_cast<unsigned>(*month)) /
                      std::chrono::last;
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

Date DayOrLastDay(std::chrono::year_month month, int day) {
    const Date last = month / std::chrono::last;
    const std::chrono::day wanted(static_cast<unsigned>(day));
    return last.day() < wanted ? last : Date(month.year(), month.month(), wanted);
}

Date FirstRepeatFrom(Date from, int day, std::optional<int> month) {
    // Two passes suffice: day 29 of February from 1 March 2023 tries 28 February 2023, then
    // returns 29 February 2024.
    for (int ahead = 0;; ++ahead) {
        const std::chrono::year_month inMonth =
            month ? (from.year() + std::chrono::years(ahead)) /
                        std::chrono::month(static_cast<unsigned>(*month))
                  : from.year() / from.month() + std::chrono::months(ahead);
        const Date date = DayOrLastDay(inMonth, day);
        if (date >= from) {
            return date;
        }
    }
}

} // namespace ternak
