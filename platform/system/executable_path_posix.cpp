/*
 * Reads the kernel's /proc/self/exe link, which names the running file whatever text it was
 * started by.
 */
#include "platform/system/executable_path.h"

#include <filesystem>
#include <system_error>

namespace ternak::platform {

std::string ExecutablePath() {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

} // namespace ternak::platform
