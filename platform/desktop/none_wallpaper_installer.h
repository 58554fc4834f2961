#pragma once

#include "composer/wallpaper_installer.h"

namespace ternak::platform {

// For a session without a desktop to tell: the picture file is all there is.
class NoneWallpaperInstaller : public WallpaperInstaller {
public:
    std::string_view Name() const override;
    void Install(const std::string& picturePath) override;
};

} // namespace ternak::platform
