#include "settings/boolean_text.h"

#include "common/errors.h"
#include "settings/ascii_case.h"

#include <algorithm>
#include <optional>

namespace ternak {
namespace {

// Texts this long are never taken for numbers.
constexpr std::size_t NumberSizeLimit = 256;

constexpr std::string_view Digits = "0123456789";

std::string_view TakeAny(std::string_view& rest, std::string_view bytes) {
    const std::size_t count = std::min(rest.find_first_not_of(bytes), rest.size());
    const std::string_view taken = rest.substr(0, count);
    rest.remove_prefix(count);
    return taken;
}

bool TakeOne(std::string_view& rest, std::string_view bytes) {
    const bool fits = !rest.empty() && bytes.find(rest.front()) != std::string_view::npos;
    if (fits) {
        rest.remove_prefix(1);
    }
    return fits;
}

bool HasNonZeroDigit(std::string_view digits) {
    return digits.find_first_not_of('0') != std::string_view::npos;
}

// Whether the upper-cased text is a number that is not zero; nullopt when it is no number.
// Zero-ness comes from the digits alone: an exponent scales a value but never makes it zero,
// so neither a long digit run nor a huge exponent can be misjudged.
std::optional<bool> NonZeroNumber(std::string_view text) {
    if (text.size() >= NumberSizeLimit) {
        return std::nullopt;
    }
    std::string_view rest = text;
    TakeAny(rest, " \t");
    TakeOne(rest, "+-");
    const std::string_view whole = TakeAny(rest, Digits);
    const std::string_view fraction = TakeOne(rest, ".") ? TakeAny(rest, Digits) : "";
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    if (TakeOne(rest, "E")) {
        TakeOne(rest, "+-");
        if (TakeAny(rest, Digits).empty()) {
            return std::nullopt;
        }
    }
    if (!rest.empty()) {
        return std::nullopt;
    }
    return HasNonZeroDigit(whole) || HasNonZeroDigit(fraction);
}

} // namespace

std::string BooleanText(bool value) {
    return value ? "-1" : "0";
}

bool ParseBoolean(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), UpperAscii);
    if (const std::optional<bool> nonZero = NonZeroNumber(upper)) {
        return *nonZero;
    }
    if (upper == "TRUE" || upper == "FALSE") {
        return upper == "TRUE";
    }
    throw ConversionError(MessageId::InvalidBoolean, {std::string(text)});
}

} // namespace ternak
