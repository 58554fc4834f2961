#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace ternak::platform {

// A desktop's tool only passes a message on; one that hangs must not hold up the program.
inline constexpr std::chrono::seconds kDesktopCommandLimit{10};

// Runs a desktop's own tool with `arguments` as they stand, no shell between, and gives what it
// wrote to its standard output. The tool reads an empty standard input and inherits no
// descriptor but the three standard ones. Raises ternak::Error naming the program when it cannot
// be started, does not end within `limit` (it is killed then), or ends with a failure.
std::string RunDesktopCommand(const std::string& program, const std::vector<std::string>& arguments,
                              std::chrono::seconds limit = kDesktopCommandLimit);

} // namespace ternak::platform
