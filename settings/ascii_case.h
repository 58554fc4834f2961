#pragma once

namespace ternak {

// Settings names and boolean words ignore the case of ASCII letters only; other bytes, such as
// those of Cyrillic letters, stay as they are.
inline char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace ternak
