#pragma once

#include <string>
#include <string_view>

namespace ternak {

// The stored form of a boolean setting: "-1" for true, "0" for false.
std::string BooleanText(bool value);

// Reads a decimal number (true when it is not zero) or "TRUE" / "FALSE" in any ASCII case.
// Raises ConversionError ""<text>" is not a valid boolean.".
bool ParseBoolean(std::string_view text);

} // namespace ternak
