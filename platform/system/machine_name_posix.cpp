/*
 * Asks for the host name, holding back one zeroed byte so that the text is null-ended even when
 * the name fills the rest.
 */
#include "platform/system/machine_name.h"

#include <climits>
#include <unistd.h>

namespace ternak::platform {

std::string MachineName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    return name;
}

} // namespace ternak::platform
