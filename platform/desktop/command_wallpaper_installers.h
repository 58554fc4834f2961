#pragma once

#include "composer/wallpaper_installer.h"

namespace ternak::platform {

// Desktops that are told through their own command-line tool. Each hands the desktop a fresh
// copy of the picture, made by AlternatingCopy, where the desktop would skip a path it already
// shows.

// Xfce: every backdrop in xfconf's "xfce4-desktop" channel, through xfconf-query.
class XfceWallpaperInstaller : public WallpaperInstaller {
public:
    std::string_view Name() const override;
    void Install(const std::string& picturePath) override;
};

// sway: every output, through swaymsg.
class SwayWallpaperInstaller : public WallpaperInstaller {
public:
    std::string_view Name() const override;
    void Install(const std::string& picturePath) override;
};

// LXQt: the desktop of pcmanfm-qt. Says so when pcmanfm-qt keeps another wallpaper mode than
// tiled for its next start, which it does not take from its command line.
class LxqtWallpaperInstaller : public WallpaperInstaller {
public:
    std::string_view Name() const override;
    void Install(const std::string& picturePath) override;
};

// LXDE: the desktop of pcmanfm.
class LxdeWallpaperInstaller : public WallpaperInstaller {
public:
    std::string_view Name() const override;
    void Install(const std::string& picturePath) override;
};

} // namespace ternak::platform
