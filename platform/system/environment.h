#pragma once

#include <optional>
#include <string>

namespace ternak::platform {

// The environment variable's value in UTF-8, whatever the system's code page; nothing when it is
// not set.
std::optional<std::string> EnvironmentVariable(const std::string& name);

} // namespace ternak::platform
