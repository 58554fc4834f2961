/*
 * Variant without bundled zones: the folder name is always empty.
 */
#include "platform/bundled_zones.h"

namespace ternak::platform {

std::string BundledZoneFolder() {
    return {};
}

} // namespace ternak::platform
