#pragma once

#include "composer/wallpaper_installer.h"

namespace ternak::platform {

// For X window managers without a desktop program: the picture becomes the root window's
// background pixmap and is announced through _XROOTPMAP_ID and ESETROOT_PMAP_ID, which
// terminals and panels read for their pseudo-transparency.
class X11WallpaperInstaller : public WallpaperInstaller {
public:
    std::string_view Name() const override;
    void Install(const std::string& picturePath) override;
};

} // namespace ternak::platform
