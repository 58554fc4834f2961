#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace ternak {

// A calendar day without time of day, years 1 to 9999.
using Date = std::chrono::year_month_day;

struct DateParts {
    std::uint16_t year;
    std::uint16_t month;
    std::uint16_t day;
};

// How date texts are written and read. In `pattern` the letters d, m and y (either case) stand
// for day, month and year, "/" for the separator, quoted text for itself.
struct DateFormat {
    std::string pattern;
    char separator;

    // Day.month.year with two-digit day and month and a four-digit year.
    static DateFormat Reference() { return {"dd.MM.yyyy", '.'}; }
    // Used when the system offers no usable format.
    static DateFormat Fallback() { return {"m/d/yy", '/'}; }

    friend bool operator==(const DateFormat&, const DateFormat&) = default;
};

// What every date rule needs from outside: today and the user's date format.
struct DateContext {
    Date today;
    DateFormat format;
};

DateParts SplitDate(Date date);

// Raises ConversionError "<y>-<m>-<d> is not a valid date specification" for parts that do not
// form a date of the years 1 to 9999.
Date MakeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);

// The same day a month (a year) later; a day the target month lacks becomes its last day.
Date AddMonth(Date date);
Date AddYear(Date date);

std::string FormatDateText(Date date, const DateFormat& format);

// The same format with the year written in four digits where it had one or two, so that every
// date it writes reads back as itself, whatever today is.
DateFormat WithFourDigitYear(DateFormat format);

// Reads a date as the user types it: the numbers in the pattern's order of day, month and year,
// missing ones taken from today, two-digit years placed within 50 years of today's.
// Raises ConversionError.
Date ParseDateText(std::string_view text, const DateFormat& format, Date today);

// As ParseDateText, but tells a failure by an empty answer instead of raising.
bool TryParseDateText(std::string_view text, const DateFormat& format, Date today, Date& result);

} // namespace ternak
