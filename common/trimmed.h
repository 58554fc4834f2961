#pragma once

#include <string_view>

namespace ternak {

// The text without the blanks around it: spaces, tabs and line ends.
inline std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view Blanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

} // namespace ternak
