#pragma once

#include <cstdint>

namespace ternak {

// A colour as 0x00BBGGRR, red lowest; DefaultColor stands for the platform's default colour.
using Color = std::int32_t;
inline constexpr Color DefaultColor = 0x20000000;

} // namespace ternak
