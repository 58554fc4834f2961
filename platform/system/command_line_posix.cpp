/*
 * Copies the arguments byte for byte, unconverted; argc must be at least 1.
 */
#include "platform/system/command_line.h"

namespace ternak::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

} // namespace ternak::platform
