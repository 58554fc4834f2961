// ParseDateText and TryParseDateText on any text, under a few date formats and any today.
//
// Input: byte 0 picks the format, bytes 1 to 3 (little-endian) give today as days after
// 1 January of the year 1, the rest is the date text.

#include "common/errors.h"
#include "events/dates.h"
#include "invariant.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ternak::fuzz {
namespace {

using namespace std::chrono;

struct FormatCase {
    DateFormat format;
    // Whether FormatDateText writes only what the parser reads back: each part once, one
    // separator between parts and nothing else.
    bool roundTrips;
};

const std::array<FormatCase, 10> Formats = {{
    {DateFormat::Reference(), true},
    {DateFormat::Fallback(), true},
    {{"yyyy-MM-dd", '-'}, true},
    {{"d/m/yyyy", '-'}, true},
    {{"MM dd yy", ' '}, true},
    {{"dd.MM", '.'}, false},
    {{"yy", '/'}, false},
    {{"", '.'}, false},
    {{"'d'y\"m\"d/d", '0'}, false},
    {{"dd 'of' MMMM yyyy", '/'}, false},
}};

constexpr std::size_t HeaderSize = 4;
constexpr unsigned DaysInTheYears1To9999 = 3652059;

Date TodayOf(const std::uint8_t* header) {
    const unsigned days =
        (header[1] | (header[2] << 8) | (static_cast<unsigned>(header[3]) << 16)) %
        DaysInTheYears1To9999;
    return Date(sys_days(year_month_day(year(1), January, day(1))) + std::chrono::days(days));
}

// The numbers the text holds, each valued by its first four digits as the parser takes them.
// A blank joins digits unless it is the separator.
std::vector<unsigned> NumbersIn(std::string_view text, char separator) {
    std::vector<unsigned> numbers;
    bool inNumber = false;
    int digits = 0;
    for (char c : text) {
        if (c == ' ' && separator != ' ') {
            continue;
        }
        if (c < '0' || c > '9') {
            inNumber = false;
            continue;
        }
        if (!inNumber) {
            numbers.push_back(0);
            inNumber = true;
            digits = 0;
        }
        if (digits++ < 4) {
            numbers.back() = numbers.back() * 10 + static_cast<unsigned>(c - '0');
        }
    }
    return numbers;
}

bool Contains(const std::vector<unsigned>& numbers, unsigned value) {
    return std::find(numbers.begin(), numbers.end(), value) != numbers.end();
}

// Every part of a parsed date comes from the text, except a month or year taken from today and
// a two-digit year placed in its century.
void CheckPartsComeFromTheText(Date date, std::string_view text, char separator, Date today) {
    const std::vector<unsigned> numbers = NumbersIn(text, separator);
    const DateParts parts = SplitDate(date);
    const DateParts now = SplitDate(today);
    Require(Contains(numbers, parts.day), "the day is a number of the text");
    Require(parts.month == now.month || Contains(numbers, parts.month),
            "the month is a number of the text or today's");
    Require(parts.year == now.year || Contains(numbers, parts.year) ||
                Contains(numbers, parts.year % 100u),
            "the year is a number of the text or today's");
}

// A two-digit year reads back within 50 years of today only.
bool YearReadsBack(Date date, const DateFormat& format, Date today) {
    const bool twoDigitYear = format.pattern.find("yyy") == std::string::npos &&
                              format.pattern.find("YYY") == std::string::npos;
    const int pivot = static_cast<int>(today.year()) - 50;
    const int y = static_cast<int>(date.year());
    return !twoDigitYear || (y >= pivot && y < pivot + 100);
}

} // namespace
} // namespace ternak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ternak;
    using namespace ternak::fuzz;
    if (size < HeaderSize) {
        return 0;
    }
    const FormatCase& chosen = Formats[data[0] % Formats.size()];
    const DateFormat& format = chosen.format;
    const Date today = TodayOf(data);
    const std::string_view text(reinterpret_cast<const char*>(data) + HeaderSize,
                                size - HeaderSize);

    bool parsed = true;
    Date date;
    try {
        date = ParseDateText(text, format, today);
    } catch (const ConversionError& error) {
        parsed = false;
        Require(SaysMessage(error, "Invalid date") ||
                    SaysMessage(error, "\"" + std::string(text) + "\" is not a valid date format"),
                "ParseDateText says why it failed");
    }
    Date tried;
    Require(TryParseDateText(text, format, today, tried) == parsed,
            "TryParseDateText succeeds exactly when ParseDateText does");
    if (!parsed) {
        return 0;
    }
    Require(tried == date, "TryParseDateText reads the date ParseDateText reads");
    Require(date.ok() && date.year() >= year(1) && date.year() <= year(9999),
            "a parsed date is a valid date of the years 1 to 9999");
    CheckPartsComeFromTheText(date, text, format.separator, today);
    if (chosen.roundTrips && YearReadsBack(date, format, today)) {
        Require(ParseDateText(FormatDateText(date, format), format, today) == date,
                "a formatted date parses back to itself");
    }
    return 0;
}
