/*
 * Names no bundled folder, for systems whose own zone database serves.
 */
#include "platform/system/bundled_zones.h"

namespace ternak::platform {

std::string BundledZoneFolder() {
    return {};
}

} // namespace ternak::platform
