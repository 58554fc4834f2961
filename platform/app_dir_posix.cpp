/*
 * Picks the program's data folder and default picture path on POSIX systems from the executable's
 * path, the environment and the working folder.
 */
#include "common/files.h"
#include "platform/app_dir.h"
#include "platform/executable_path.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace ternak::platform {
namespace {

std::string UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative value is passed over, as its meaning would change with the working folder.
    if (xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/ternak/";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config/ternak/";
}

} // namespace

std::string AppDir() {
    const std::string programFolder = FolderOfPath(ExecutablePath());
    // Either file settles it even in a read-only folder. An empty folder name stands for the
    // working folder, which access needs spelled as ".".
    const bool portable = IsRegularFile(programFolder + "ternak.ini") ||
                          IsRegularFile(programFolder + "ternak.dat") ||
                          access(programFolder.empty() ? "." : programFolder.c_str(), W_OK) == 0;
    return portable ? programFolder : UserConfigFolder();
}

std::string DefaultOutputPath() {
    std::error_code ec;
    return std::filesystem::current_path(ec).string() + "/rs.bmp";
}

} // namespace ternak::platform
