#include "calendar/event_uids.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace ternak {
namespace {

// 64 bits of FNV-1a: the same on every system and in every run.
std::uint64_t ContentHash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    return hash;
}

} // namespace

std::string EventUids::operator()(const EventTable& table, int row) {
    std::string content;
    for (const EventColumn column : {ColDay, ColMonth, ColYear, ColName}) {
        content += table.Cells(column, row);
        content += '\x1f';
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(ContentHash(content)));
    const int seen = ++seen_[content];
    std::string uid = hex;
    if (seen > 1) {
        uid.append("-").append(std::to_string(seen));
    }
    return uid.append("@ternak");
}

} // namespace ternak
