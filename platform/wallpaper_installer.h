#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ternak::platform {

// Makes a picture file the desktop's tiled wallpaper. One implementation per desktop; the
// program picks one at run time.
class WallpaperInstaller {
public:
    virtual ~WallpaperInstaller() = default;

    // The name ternak-cli's --backend option uses ("x11", "none", ...).
    virtual std::string_view Name() const = 0;

    // Installs the complete picture file at `picturePath`. Raises ternak::Error when the desktop
    // cannot be told.
    virtual void Install(const std::string& picturePath) = 0;
};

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
