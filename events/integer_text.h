#pragma once

#include <cstdint>
#include <string_view>

namespace ternak {

// Reads an integer cell or setting: leading blanks and tabs, an optional sign, then decimal
// digits, or hexadecimal after "$", "x", "0x" (either case), binary after "%", octal after "&".
// Decimal values must fit a signed 32-bit integer; the other forms may use all 32 bits, read as
// a signed number. Raises ConversionError ""<text>" is an invalid integer".
std::int32_t ParseInteger(std::string_view text);

} // namespace ternak
