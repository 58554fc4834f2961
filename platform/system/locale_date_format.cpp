/*
 * Converts strftime date formats into date patterns and finds a pattern's separator. The format is
 * walked once: literal characters are copied, each conversion is replaced by its pattern text, and
 * flags record which of day, month and year have been seen. A single unsupported conversion makes
 * the whole format give nothing, so no partial pattern gets out.
 */
#include "platform/system/locale_date_format.h"

#include <string>

namespace ternak::platform {
namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The pattern text for one strftime conversion, or nothing for one a date pattern cannot hold.
std::optional<std::string_view> PatternOf(char conversion, bool unpadded) {
    switch (conversion) {
    case 'd':
        return unpadded ? "d" : "dd";
    case 'e':
        return "d";
    case 'm':
        return unpadded ? "M" : "MM";
    case 'Y':
        return "yyyy";
    case 'y':
        return "yy";
    case 'D':
        return "MM/dd/yy";
    case 'F':
        return "yyyy-MM-dd";
    case '%':
        return "%";
    default:
        return std::nullopt;
    }
}

} // namespace

char SeparatorOfPattern(std::string_view pattern) {
    for (char c : pattern) {
        // Setting bit 0x20 makes an ASCII capital small, so M and m pass one test; the character
        // returned is the unchanged one.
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
        if (static_cast<unsigned char>(c) >= 0x80) {
            return std::nullopt; // date texts are read as ASCII digits and one separator byte
        }
        if (c != '%') {
            // Quoted, a literal letter cannot be taken for a pattern letter: "%Y-%m-%dT" becomes
            // "yyyy-MM-dd'T'".
            if (IsAsciiLetter(c) || c == '"') {
                pattern += '\'';
                pattern += c;
                pattern += '\'';
            } else {
                pattern += c;
            }
            continue;
        }
        // glibc's flags ("%-d", "%_m", "%Od") only change the padding.
        bool unpadded = false;
        while (i + 1 < format.size() &&
               std::string_view("-_0OE").find(format[i + 1]) != std::string_view::npos) {
            // Of the flags only - drops the leading zero: "%-d" gives "d", while "%_d" gives "dd"
            // as "%d" does.
            unpadded = unpadded || format[i + 1] == '-';
            ++i;
        }
        // The format ended after % or its flags, with no conversion to translate.
        if (i + 1 >= format.size()) {
            return std::nullopt;
        }
        const char conversion = format[++i];
        const std::optional<std::string_view> part = PatternOf(conversion, unpadded);
        if (!part) {
            return std::nullopt;
        }
        pattern += *part;
        day =
            day || conversion == 'd' || conversion == 'e' || conversion == 'D' || conversion == 'F';
        month = month || conversion == 'm' || conversion == 'D' || conversion == 'F';
        year = year || conversion == 'Y' || conversion == 'y' || conversion == 'D' ||
               conversion == 'F';
    }
    // A date needs all three parts: "%m/%y" gives nothing for want of a day, while "%D" alone
    // supplies all of them.
    if (!day || !month || !year) {
        return std::nullopt;
    }
    return DateFormat{pattern, SeparatorOfPattern(pattern)};
}

} // namespace ternak::platform
