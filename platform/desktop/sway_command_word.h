#pragma once

#include <string>
#include <string_view>

namespace ternak::platform {

// `path` as one word of a sway command that sway takes back as that very path. Raises
// ternak::Error for a path holding a control character, which no quoting gets through.
std::string SwayCommandWord(std::string_view path);

} // namespace ternak::platform
