#pragma once

#include <string>

namespace ternak::platform {

// The full path of the running program file, UTF-8; empty when the system does not say.
std::string ExecutablePath();

} // namespace ternak::platform
