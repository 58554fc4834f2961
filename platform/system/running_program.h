#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ternak::platform {

// The arguments (the program's name left out) of a process of this user that runs the program
// `name` (as the kernel names it) with `argument` among its arguments; nothing when there is
// none.
std::optional<std::vector<std::string>> UserProgramArguments(std::string_view name,
                                                             std::string_view argument);

// Whether a process of this user runs the program `name` with `argument` among its arguments.
bool UserRunsProgram(std::string_view name, std::string_view argument);

} // namespace ternak::platform
