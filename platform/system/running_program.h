#pragma once

#include <string_view>

namespace ternak::platform {

// Whether a process of this user runs the program `name` (as the kernel names it) with
// `argument` among its arguments.
bool UserRunsProgram(std::string_view name, std::string_view argument);

} // namespace ternak::platform
