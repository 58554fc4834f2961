// ParseInteger on any text, checked against std::from_chars on the same grammar.

#include "common/errors.h"
#include "events/integer_text.h"
#include "invariant.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ternak::fuzz {
namespace {

bool StartsWithAny(std::string_view text, std::string_view bytes) {
    return !text.empty() && bytes.find(text.front()) != std::string_view::npos;
}

// The value the documented grammar gives the text, by std::from_chars; nothing when the text is
// no integer or out of range.
std::optional<std::int32_t> ReferenceValue(std::string_view text) {
    std::string_view rest = text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
    const bool negative = StartsWithAny(rest, "-");
    if (StartsWithAny(rest, "+-")) {
        rest.remove_prefix(1);
    }
    int base = 10;
    if (StartsWithAny(rest, "$xX")) {
        base = 16;
        rest.remove_prefix(1);
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        rest.remove_prefix(2);
    } else if (StartsWithAny(rest, "%")) {
        base = 2;
        rest.remove_prefix(1);
    } else if (StartsWithAny(rest, "&")) {
        base = 8;
        rest.remove_prefix(1);
    }
    // from_chars takes no sign of its own on an unsigned number, so "+-1" stays invalid.
    std::uint64_t magnitude = 0;
    const char* end = rest.data() + rest.size();
    const auto [stop, error] = std::from_chars(rest.data(), end, magnitude, base);
    if (rest.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    const std::uint64_t limit = base != 10 ? 0xFFFFFFFFull
                                : negative ? 0x80000000ull
                                           : 0x7FFFFFFFull;
    if (magnitude > limit) {
        return std::nullopt;
    }
    const std::int64_t value = static_cast<std::int64_t>(magnitude);
    if (base == 10) {
        return static_cast<std::int32_t>(negative ? -value : value);
    }
    // The other forms fill all 32 bits and read as a two's complement number.
    const auto bits = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

} // namespace
} // namespace ternak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ternak;
    using namespace ternak::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<std::int32_t> value;
    try {
        value = ParseInteger(text);
    } catch (const ConversionError& error) {
        Require(SaysMessage(error, "\"" + std::string(text) + "\" is an invalid integer"),
                "ParseInteger quotes the text it rejects");
    }
    Require(value == ReferenceValue(text), "ParseInteger agrees with std::from_chars");
    return 0;
}
