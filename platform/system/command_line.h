#pragma once

#include <string>
#include <vector>

namespace ternak::platform {

// The program's arguments after its own name, in UTF-8 whatever the system's code page.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

} // namespace ternak::platform
