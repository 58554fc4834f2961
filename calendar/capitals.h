#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace ternak {

// Calendar and vCard names, parameters and keywords compare without regard to case. They are
// ASCII: other bytes stay as they are, whatever the locale.
inline char CapitalOf(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string Capitals(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), CapitalOf);
    return result;
}

inline bool SameInCapitals(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return CapitalOf(x) == CapitalOf(y); });
}

} // namespace ternak
