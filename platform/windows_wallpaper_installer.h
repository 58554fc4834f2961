#pragma once

#include "platform/wallpaper_installer.h"

namespace ternak::platform {

// The Windows desktop: the TileWallpaper value under HKEY_CURRENT_USER\Control Panel\Desktop
// becomes "1", then SystemParametersInfoA is told the path, in the ANSI code page, without storing
// it in the user's profile. Raises ternak::Error "Failed to set data for value "TileWallpaper""
// when the registry value cannot be written; a refusal of the wallpaper itself is not reported.
class WindowsWallpaperInstaller : public WallpaperInstaller {
public:
    std::string_view Name() const override;
    void Install(const std::string& picturePath) override;
};

// The path in the system's ANSI code page, a character it lacks becoming the code page's default
// character (no best-fit look-alikes).
std::string AnsiPath(const std::string& utf8Path);

} // namespace ternak::platform
