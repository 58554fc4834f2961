#pragma once

#include <string>

namespace ternak::platform {

// The computer's name as the system knows it (its host name); empty when the system does not say.
std::string MachineName();

} // namespace ternak::platform
