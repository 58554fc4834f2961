/*
 * Turns a strftime date format into a date pattern and its separator. The format is walked once:
 * each conversion is replaced by its pattern text and noted as day, month or year, while other
 * characters are carried over. A conversion without a pattern text, or a format lacking one of the
 * three parts, gives nothing, and the caller has to choose a fallback.
 */
#include "platform/locale_date_format.h"

#include <string>

namespace ternak::platform {
namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The pattern text for one strftime conversion, or nothing for one a date pattern cannot hold.
std::optional<std::string_view> PatternOf(char conversion) {
    // %D and %F stand for a whole date, so one conversion can supply all three parts. Month names
    // (%b), weekdays (%a) and times (%H) fall to the default.
    switch (conversion) {
    case 'd': return "dd";
    case 'e': return "d";
    case 'm': return "MM";
    case 'Y': return "yyyy";
    case 'y': return "yy";
    case 'D': return "MM/dd/yy";
    case 'F': return "yyyy-MM-dd";
    case '%': return "%";
    default: return std::nullopt;
    }
}

} // namespace

// The first character that is neither d, m, y in either case nor a quote: "dd.MM.yyyy" gives '.',
// and "yyyyMMdd", which has none, gives '/'.
char SeparatorOfPattern(std::string_view pattern) {
    for (char c : pattern) {
        const char lower = static_cast<char>(c | 0x20);
        const bool letter = lower == 'd' || lower == 'm' || lower == 'y';
        if (!letter && c != '"' && c != '\'') {
            return c;
        }
    }
    return '/';
}

std::optional<DateFormat> DateFormatFromStrftime(std::string_view format) {
    std::string pattern;
    bool day = false, month = false, year = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            if (IsAsciiLetter(c) || c == '"') {
                pattern += '\'';
                pattern += c;
                pattern += '\'';
            } else {
                pattern += c;
            }
            continue;
        }
        // glibc flags and widths ("%-d", "%0e") do not change which part is meant.
        while (i + 1 < format.size() && (format[i + 1] == '-' || format[i + 1] == '_' ||
                                         format[i + 1] == '0' || format[i + 1] == 'O' ||
                                         format[i + 1] == 'E')) {
            ++i;
        }
        // The format ended in a bare "%" or in flags alone, as in "%d.%-".
        if (i + 1 >= format.size()) {
            return std::nullopt;
        }
        const char conversion = format[++i];
        const std::optional<std::string_view> part = PatternOf(conversion);
        if (!part) {
            return std::nullopt;
        }
        // Flags were skipped above, so "%-d.%-m.%Y" comes out as "dd.MM.yyyy".
        pattern += *part;
        day = day || conversion == 'd' || conversion == 'e' || conversion == 'D' || conversion == 'F';
        month = month || conversion == 'm' || conversion == 'D' || conversion == 'F';
        year = year || conversion == 'Y' || conversion == 'y' || conversion == 'D' ||
               conversion == 'F';
    }
    if (!day || !month || !year) {
        return std::nullopt;
    }
    return DateFormat{pattern, SeparatorOfPattern(pattern)};
}

} // namespace ternak::platform
