// ParseBoolean on any text: only ConversionError escapes, the letter case of ASCII never matters,
// and the plain cases read as documented.

#include "common/errors.h"
#include "invariant.h"
#include "settings/boolean_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ternak::fuzz {
namespace {

std::optional<bool> Parsed(std::string_view text) {
    try {
        return ParseBoolean(text);
    } catch (const ConversionError& error) {
        Require(SaysMessage(error, "\"" + std::string(text) + "\" is not a valid boolean."),
                "ParseBoolean quotes the text it rejects");
        return std::nullopt;
    }
}

char FlippedCase(char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 'a' + 'A');
    }
    if (c >= 'A' && c <= 'Z') {
        return static_cast<char>(c - 'A' + 'a');
    }
    return c;
}

bool EqualIgnoringAsciiCase(std::string_view text, std::string_view upper) {
    return std::ranges::equal(text, upper,
                              [](char a, char b) { return a == b || FlippedCase(a) == b; });
}

// "TRUE" or "FALSE" in any case, or a plain decimal integer short enough to be taken for a
// number: the value these must read as.
std::optional<bool> PlainValue(std::string_view text) {
    if (EqualIgnoringAsciiCase(text, "TRUE")) {
        return true;
    }
    if (EqualIgnoringAsciiCase(text, "FALSE")) {
        return false;
    }
    std::string_view digits = text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    const bool integer = !digits.empty() && text.size() < 256 &&
                         digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (!integer) {
        return std::nullopt;
    }
    return digits.find_first_not_of('0') != std::string_view::npos;
}

} // namespace
} // namespace ternak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ternak::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<bool> value = Parsed(text);

    std::string flipped(text);
    std::ranges::transform(flipped, flipped.begin(), FlippedCase);
    Require(Parsed(flipped) == value, "the case of ASCII letters does not matter");

    if (const std::optional<bool> plain = PlainValue(text)) {
        Require(value == plain, "TRUE, FALSE and decimal integers read as what they say");
    }
    return 0;
}
