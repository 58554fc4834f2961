#pragma once

#include "composer/wallpaper_installer.h"

namespace ternak::platform {

// KDE Plasma: a script for plasmashell, sent over D-Bus, gives every desktop the picture in the
// image wallpaper, tiled.
class KdeWallpaperInstaller : public WallpaperInstaller {
public:
    std::string_view Name() const override;
    void Install(const std::string& picturePath) override;
};

} // namespace ternak::platform
