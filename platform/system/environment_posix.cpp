/*
 * Looks a variable up with getenv and passes its bytes on unconverted; one set to empty text still
 * gives a value.
 */
#include "platform/system/environment.h"

#include <cstdlib>

namespace ternak::platform {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace ternak::platform
