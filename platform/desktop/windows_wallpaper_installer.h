#pragma once

#include "composer/wallpaper_installer.h"

namespace ternak::platform {

// The Windows desktop: the TileWallpaper value under HKEY_CURRENT_USER\Control Panel\Desktop
// becomes "1", then SystemParametersInfoW is told the full path, in UTF-16, without storing it in
// the user's profile. Raises ternak::Error "Failed to set data for value "TileWallpaper""
// when the registry value cannot be written; a refusal of the wallpaper itself is not reported.
class WindowsWallpaperInstaller : public WallpaperInstaller {
public:
    std::string_view Name() const override;
    void Install(const std::string& picturePath) override;
};

} // namespace ternak::platform
