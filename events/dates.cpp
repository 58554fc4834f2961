/*
 * Turns calendar dates into text and back under a pattern and separator, and steps them by a month
 * or a year. Both ways of reading go through ParseDate, which asks OrderOf where day, month and
 * year stand, collects up to three numbers, fills gaps from the given day and checks the result.
 * Writing walks the pattern from left to right instead. Nothing here keeps state or asks the
 * clock, so the caller supplies today.
 */
#include "events/dates.h"

#include "common/errors.h"

#include <array>
#include <cstdio>
#include <utility>

namespace ternak {
namespace {

using namespace std::chrono;

// ok() accepts year 0, so the year range is tested here; a zero month or day, and days such as 30
// February, are left to ok().
bool IsValidDate(unsigned y, unsigned m, unsigned d) {
    // std::chrono::day and month keep one byte only, so 271 would pass for day 15.
    return y >= 1 && y <= 9999 && m <= 12 && d <= 31 &&
           year_month_day(year(static_cast<int>(y)), month(m), day(d)).ok();
}

// Takes the earlier of the wanted day and the month's last one, so 31 January 2024 moved on a
// month gives 29 February. The lost days do not come back: another step gives 29 March.
Date ClampedDate(year y, month m, day d) {
    const auto last = year_month_day_last(y, month_day_last(m)).day();
    return {y, m, d <= last ? d : last};
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void AppendNumber(std::string& out, unsigned value, int minDigits) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%0*u", minDigits, value);
    out += buffer.data();
}

// Where day, month and year stand among the numbers of a date text.
struct PartOrder {
    int day = -1, month = -1, year = -1;
    int named = 0; // how many of the three the pattern names
};

// Numbers the parts by first appearance, so repeated letters count once: "yyyy-MM-dd" gives year
// 0, month 1, day 2. With "dd.MM" the unnamed year gets 2 while `named` stays 2, so every slot is
// a usable index.
PartOrder OrderOf(std::string_view pattern) {
    PartOrder order;
    for (char c : pattern) {
        int* slot = nullptr;
        switch (LowerAscii(c)) {
        case 'd':
            slot = &order.day;
            break;
        case 'm':
            slot = &order.month;
            break;
        case 'y':
            slot = &order.year;
            break;
        default:
            break;
        }
        if (slot != nullptr && *slot < 0) {
            *slot = order.named++;
        }
    }
    // Parts the pattern does not name follow the named ones: day, month, year.
    int next = order.named;
    for (int* slot : {&order.day, &order.month, &order.year}) {
        if (*slot < 0) {
            *slot = next++;
        }
    }
    return order;
}

enum class ParseFailure { None, Format, InvalidDate };

struct Number {
    unsigned value = 0;
    int digits = 0;
};

ParseFailure ParseDate(std::string_view text, const DateFormat& format, Date today, Date& result) {
    if (text.empty()) {
        return ParseFailure::Format;
    }
    const PartOrder order = OrderOf(format.pattern);
    // A text may hold no more numbers than the pattern names; a further one is a format failure.
    const int maxNumbers = order.named < 3 ? order.named : 3;

    std::array<Number, 3> numbers{};
    int count = 0;
    Number current;
    // Fails on an empty number, as in "5..6", and on one number too many; on success it clears
    // `current` for the next.
    const auto endNumber = [&] {
        if (current.digits == 0 || count == maxNumbers) {
            return false;
        }
        numbers[static_cast<std::size_t>(count++)] = current;
        current = Number{};
        return true;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool last = i + 1 == text.size();
        if (c >= '0' && c <= '9') {
            // Stopping at four digits bounds the value at 9999, while the count goes on so that
            // the year step below can tell "05" from "0005".
            if (current.digits < 4) {
                current.value = current.value * 10 + static_cast<unsigned>(c - '0');
            }
            ++current.digits;
            if (last && !endNumber()) {
                return ParseFailure::Format;
            }
        } else if (c == format.separator) {
            // A separator at the end leaves an empty number behind it.
            if (!endNumber() || last) {
                return ParseFailure::Format;
            }
        } else if (c != ' ') {
            return ParseFailure::Format;
        }
    }

    const DateParts now = SplitDate(today);
    // Day starts at 0, which no valid date has, so a text of blanks alone ends as an invalid date
    // and not as today.
    unsigned y = now.year, m = now.month, d = 0;
    if (count == 3) {
        d = numbers[static_cast<std::size_t>(order.day)].value;
        m = numbers[static_cast<std::size_t>(order.month)].value;
        const Number& yearNumber = numbers[static_cast<std::size_t>(order.year)];
        y = yearNumber.value;
        // Places short years in the hundred years that start 50 before today's. In 2024 the pivot
        // is 1974 and its century 1900: 74 becomes 1974, while 73 gives 1973, falls below the
        // pivot and becomes 2073. "0073" has four digits and stays year 73.
        if (y < 100 && yearNumber.digits <= 2) {
            const int pivot = static_cast<int>(now.year) - 50;
            y += static_cast<unsigned>(pivot / 100 * 100);
            if (static_cast<int>(y) < pivot) {
                y += 100;
            }
        }
    } else if (count == 2) {
        // With the year left out only the relative order of day and month counts: under
        // "yyyy-MM-dd" with separator "-", "05-17" is 17 May.
        const bool dayFirst = order.day < order.month;
        d = numbers[dayFirst ? 0 : 1].value;
        m = numbers[dayFirst ? 1 : 0].value;
    } else if (count == 1) {
        d = numbers[0].value;
    }
    // `result` is written only past this check, so a failed read leaves the caller's value alone.
    if (!IsValidDate(y, m, d)) {
        return ParseFailure::InvalidDate;
    }
    result = Date(year(static_cast<int>(y)), month(m), day(d));
    return ParseFailure::None;
}

} // namespace

DateParts SplitDate(Date date) {
    return {static_cast<std::uint16_t>(static_cast<int>(date.year())),
            static_cast<std::uint16_t>(static_cast<unsigned>(date.month())),
            static_cast<std::uint16_t>(static_cast<unsigned>(date.day()))};
}

Date MakeDate(std::uint16_t y, std::uint16_t m, std::uint16_t d) {
    if (!IsValidDate(y, m, d)) {
        throw ConversionError(MessageId::InvalidDateSpecification,
                              {std::to_string(y), std::to_string(m), std::to_string(d)});
    }
    return Date(year(y), month(m), day(d));
}

Date AddMonth(Date date) {
    // Adding to a year_month carries December into January of the next year, and the day is fitted
    // in only afterwards.
    const year_month next = year_month(date.year(), date.month()) + months(1);
    return ClampedDate(next.year(), next.month(), date.day());
}

// Clamping matters only for 29 February: from 2024 it becomes 28 February 2025.
Date AddYear(Date date) {
    return ClampedDate(date.year() + years(1), date.month(), date.day());
}

// Each run of one letter becomes one number, its length setting the padding: 5 March 2024 is
// "3/5/24" under "m/d/yy" with separator "/", and "05.03.2024" under "dd.MM.yyyy".
std::string FormatDateText(Date date, const DateFormat& format) {
    const DateParts parts = SplitDate(date);
    const std::string_view pattern = format.pattern;
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = pattern.find(c, i + 1);
            // Without a closing quote the rest of the pattern is literal, and `end + 1` then
            // passes the size and ends the loop.
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const char letter = LowerAscii(c);
        if (letter != 'd' && letter != 'm' && letter != 'y') {
            out += c == '/' ? format.separator : c;
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && LowerAscii(pattern[i + run]) == letter) {
            ++run;
        }
        i += run;
        if (letter == 'y') {
            if (run <= 2) {
                AppendNumber(out, parts.year % 100u, 2);
            } else {
                AppendNumber(out, parts.year, 4);
            }
        } else {
            AppendNumber(out, letter == 'd' ? parts.day : parts.month, run == 1 ? 1 : 2);
        }
    }
    return out;
}

DateFormat WithFourDigitYear(DateFormat format) {
    const std::string_view pattern = format.pattern;
    std::string widened;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '"' || c == '\'') {
            // Quoted text, the closing mark included, stays as it is.
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close + 1;
            widened += pattern.substr(i, end - i);
            i = end;
            continue;
        }
        std::size_t run = 1;
        while (LowerAscii(c) == 'y' && i + run < pattern.size() &&
               LowerAscii(pattern[i + run]) == 'y') {
            ++run;
        }
        // FormatDateText already writes four digits for runs of three or more, so only shorter
        // ones are replaced: "m/d/yy" becomes "m/d/yyyy". Any other character is a run of 1 and is
        // copied.
        const bool shortYear = LowerAscii(c) == 'y' && run <= 2;
        widened += shortYear ? std::string_view("yyyy") : pattern.substr(i, run);
        i += run;
    }
    format.pattern = std::move(widened);
    return format;
}

Date ParseDateText(std::string_view text, const DateFormat& format, Date today) {
    // Holds no usable date until ParseDate answers None, so it is read in that case alone.
    Date result;
    switch (ParseDate(text, format, today, result)) {
    case ParseFailure::None:
        return result;
    case ParseFailure::Format:
        throw ConversionError(MessageId::InvalidDateFormat, {std::string(text)});
    case ParseFailure::InvalidDate:
        break;
    }
    throw ConversionError(MessageId::InvalidDate);
}

bool TryParseDateText(std::string_view text, const DateFormat& format, Date today, Date& result) {
    return ParseDate(text, format, today, result) == ParseFailure::None;
}

} // namespace ternak
