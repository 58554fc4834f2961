#pragma once

#include <string>
#include <string_view>

namespace ternak {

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

} // namespace ternak
