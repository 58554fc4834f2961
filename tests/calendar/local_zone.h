#pragma once

#include <optional>
#include <string>

namespace ternak {

// A zone as each C library takes it in TZ: glibc by the zone database's name, the Windows
// runtime only as offsets with a daylight-saving name ("EST5EDT").
struct ZoneNames {
    const char* database;
    const char* runtime;
};

// The local zone of the process for the life of the object.
class LocalZone {
public:
    explicit LocalZone(const ZoneNames& zone);
    ~LocalZone();
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> saved_;
};

} // namespace ternak
