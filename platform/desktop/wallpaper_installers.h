#pragma once

#include "composer/wallpaper_installer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ternak::platform {

// What the choice of installer looks at, taken from the environment.
struct DesktopEnvironment {
    std::string currentDesktop; // XDG_CURRENT_DESKTOP
    std::string desktopSession; // DESKTOP_SESSION
    std::string sessionType;    // XDG_SESSION_TYPE
    bool hasX11Display = false; // DISPLAY is set
    bool hasSwaySocket = false; // SWAYSOCK is set
};

DesktopEnvironment CurrentDesktopEnvironment();

// The installer for the desktop the environment describes; "none" when there is no desktop to
// tell.
std::unique_ptr<WallpaperInstaller> ChooseWallpaperInstaller(const DesktopEnvironment& environment);

// The installer of that name; nothing when there is none.
std::unique_ptr<WallpaperInstaller> WallpaperInstallerNamed(std::string_view name);

// The names WallpaperInstallerNamed knows.
std::vector<std::string_view> WallpaperInstallerNames();

} // namespace ternak::platform
