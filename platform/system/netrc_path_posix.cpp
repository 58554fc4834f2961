/*
 * Places .netrc in the home folder; an unchecked empty home would yield "/.netrc".
 */
#include "platform/system/config_home.h"
#include "platform/system/netrc_path.h"

namespace ternak::platform {

std::string UserNetrcPath() {
    const std::string home = UserHomeFolder();
    return home.empty() ? home : home + "/.netrc";
}

} // namespace ternak::platform
