#pragma once

#include "composer/wallpaper_installer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ternak::platform {

// Where a desktop keeps its wallpaper in GSettings.
struct BackgroundSchema {
    enum class Form { FileUri, Path };
    struct PictureKey {
        std::string name;
        Form form;
        // False for a key that older versions of the schema lack; it is skipped there.
        bool required;
    };

    std::string installerName;
    std::string id;
    std::vector<PictureKey> pictureKeys;
};

// For desktops that read their wallpaper from GSettings: the picture keys name the picture and
// "picture-options" asks for tiling. These desktops keep the picture they show by its name and
// do not look again at a file rewritten in place, so the keys name a fresh AlternatingCopy
// each time: the name changes with every install, and the picture file stays where it is.
class GSettingsWallpaperInstaller : public WallpaperInstaller {
public:
    explicit GSettingsWallpaperInstaller(BackgroundSchema schema);

    std::string_view Name() const override;
    void Install(const std::string& picturePath) override;

private:
    BackgroundSchema schema_;
};

// GNOME and the desktops built on its settings: Unity, Pantheon, Budgie.
std::unique_ptr<WallpaperInstaller> MakeGnomeWallpaperInstaller();
std::unique_ptr<WallpaperInstaller> MakeCinnamonWallpaperInstaller();
std::unique_ptr<WallpaperInstaller> MakeMateWallpaperInstaller();

} // namespace ternak::platform
