/*
 * Answers with the Windows installer whatever environment it is handed, and matches names exactly,
 * case included, giving a null pointer for others.
 */
#include "platform/desktop/none_wallpaper_installer.h"
#include "platform/desktop/wallpaper_installers.h"
#include "platform/desktop/windows_wallpaper_installer.h"

namespace ternak::platform {

// Windows has one desktop, whatever the session says.
DesktopEnvironment CurrentDesktopEnvironment() {
    return {};
}

std::unique_ptr<WallpaperInstaller> ChooseWallpaperInstaller(const DesktopEnvironment&) {
    return std::make_unique<WindowsWallpaperInstaller>();
}

std::unique_ptr<WallpaperInstaller> WallpaperInstallerNamed(std::string_view name) {
    if (name == "windows") {
        return std::make_unique<WindowsWallpaperInstaller>();
    }
    if (name == "none") {
        return std::make_unique<NoneWallpaperInstaller>();
    }
    return nullptr;
}

// Nothing ties this list to the comparisons in WallpaperInstallerNamed, so a new name has to go
// into both.
std::vector<std::string_view> WallpaperInstallerNames() {
    return {"windows", "none"};
}

} // namespace ternak::platform
