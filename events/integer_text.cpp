/*
 * Reads text as a 32-bit integer by stripping it from the front: blanks, one sign, then a base
 * mark. ParseMagnitude turns what remains into an unsigned value within a limit set by base and
 * sign, and the sign is applied last. Whatever is left over, trailing blanks included, makes the
 * text invalid.
 */
#include "events/integer_text.h"

#include "common/errors.h"

#include <string>

namespace ternak {
namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Above every base used here, so the caller's single comparison also rejects characters that
    // are not digits.
    return 99;
}

bool ParseMagnitude(std::string_view digits, unsigned base, std::uint64_t limit,
                    std::uint64_t& value) {
    if (digits.empty()) {
        return false;
    }
    value = 0;
    for (char c : digits) {
        const int digit = DigitValue(c);
        if (digit >= static_cast<int>(base)) {
            return false;
        }
        value = value * base + static_cast<unsigned>(digit);
        // Checking after each digit keeps the value within 32 bits before the next multiplication,
        // so the 64-bit arithmetic cannot overflow however long the text is.
        if (value > limit) {
            return false;
        }
    }
    return true;
}

} // namespace

std::int32_t ParseInteger(std::string_view text) {
    const auto invalid = [&] {
        return ConversionError(MessageId::InvalidInteger, {std::string(text)});
    };
    std::string_view rest = text;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
        rest.remove_prefix(1);
    }
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }

    unsigned base = 10;
    if (!rest.empty() && (rest.front() == '$' || rest.front() == 'x' || rest.front() == 'X')) {
        base = 16;
        rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        base = 16;
        rest.remove_prefix(2);
    } else if (!rest.empty() && rest.front() == '%') {
        base = 2;
        rest.remove_prefix(1);
    } else if (!rest.empty() && rest.front() == '&') {
        base = 8;
        rest.remove_prefix(1);
    }

    // Decimal keeps to the signed range; the other forms may fill all 32 bits.
    const std::uint64_t limit = base != 10 ? 0xFFFFFFFFull
                                : negative ? 0x80000000ull
                                           : 0x7FFFFFFFull;
    std::uint64_t magnitude = 0;
    if (!ParseMagnitude(rest, base, limit, magnitude)) {
        throw invalid();
    }
    const auto bits = static_cast<std::uint32_t>(magnitude);
    // Negating as unsigned lets "-2147483648" through, whose magnitude has no positive signed
    // form. "$FFFFFFFF" fills all bits and reads as -1.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

} // namespace ternak
