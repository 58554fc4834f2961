/*
 * Points libical at the bundled zone folder once per run, leaving its own default where there is
 * no such folder.
 */
#include "calendar/zone_files.h"

#include "platform/system/bundled_zones.h"

#include <libical/ical.h>
#include <mutex>
#include <string>

namespace ternak {

void FindZoneFiles() {
    static std::once_flag told;
    std::call_once(told, [] {
        if (const std::string folder = platform::BundledZoneFolder(); !folder.empty()) {
            set_zone_directory(folder.c_str());
        }
    });
}

} // namespace ternak
