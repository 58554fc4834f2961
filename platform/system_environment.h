#pragma once

#include "program/program_environment.h"

#include <string>

namespace ternak::platform {

// The program's environment as this system gives it: the folder's files, the user's date format
// and the clocks. The window adds the screen, and the installer, painter and decoder it owns.
program::ProgramEnvironment SystemProgramEnvironment(const std::string& appDir);

} // namespace ternak::platform
