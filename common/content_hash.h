#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace ternak {

// 64 bits of FNV-1a as 16 hexadecimal digits: the same on every system and in every run, for names
// made from content (an event's UID, an object's file name).
inline std::string ContentHash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

} // namespace ternak
