/*
 * Cuts paths as plain text, without touching the disk: "/opt/ternak" gives "/opt/", "ternak" gives
 * "".
 */
#include "platform/app_dir.h"

namespace ternak::platform {

std::string FolderOfPath(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

} // namespace ternak::platform
