#pragma once

#include <string>
#include <vector>

namespace ternak::platform {

// Runs a desktop's own tool with `arguments` as they stand, no shell between, and gives what it
// wrote to its standard output. Raises ternak::Error naming the program when it cannot be
// started, does not end within ten seconds, or ends with a failure.
std::string RunDesktopCommand(const std::string& program,
                              const std::vector<std::string>& arguments);

} // namespace ternak::platform
