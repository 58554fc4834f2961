#include "common/files.h"
#include "platform/system/app_dir.h"
#include "platform/system/app_dir_system.h"
#include "platform/system/config_home.h"

#include <filesystem>
#include <unistd.h>

namespace ternak::platform {

bool IsInstallFolder(const std::string& programFolder) {
    // The same folder however it is reached: through a link, or a link in the install prefix.
    std::error_code ec;
    return std::filesystem::equivalent(FsPath(programFolder), TERNAK_INSTALL_BINDIR, ec) && !ec;
}

bool FolderWritable(const std::string& folder) {
    return access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

std::string UserFilesFolder() {
    return UserConfigHome() + "/ternak/";
}

std::string WorkingFolderOutputPath() {
    std::error_code ec;
    return std::filesystem::current_path(ec).string() + "/rs.bmp";
}

} // namespace ternak::platform
