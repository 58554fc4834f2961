/*
 * Does nothing on install, so choosing it leaves the desktop's settings untouched.
 */
#include "platform/desktop/none_wallpaper_installer.h"

namespace ternak::platform {

std::string_view NoneWallpaperInstaller::Name() const {
    return "none";
}

void NoneWallpaperInstaller::Install(const std::string&) {}

} // namespace ternak::platform
