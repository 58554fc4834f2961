#pragma once

#include <string_view>

namespace ternak {

// libical frees a component's children by recursion, a level of the stack for each level of
// nesting, and keeps every component in memory: a text is handed over only when it nests them
// no deeper, and holds no more, than a calendar ever needs.
inline constexpr int MaxComponentDepth = 64;
inline constexpr int MaxComponentCount = 1'000'000;

// Raises Error "<path> nests its components deeper than 64 levels" or "<path> holds more than
// 1000000 components" for a text whose lines end with LF, as libical is given it. A line that
// begins with a blank or a tab continues the one before, as libical unfolds them.
void RequireBoundedComponents(std::string_view text, std::string_view path);

} // namespace ternak
