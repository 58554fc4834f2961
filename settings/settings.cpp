#include "settings/settings.h"

namespace ternak {

Settings DesignSettings() {
    Settings settings;
    settings.wallpaperPath = NoWallpaper;
    settings.boxColor = 0xFFFFFF;
    settings.textX = "1000";
    settings.textY = "120";
    settings.outputPath = "c:\\tmp\\rs.bmp";
    settings.maxLineLength = "20";
    return settings;
}

} // namespace ternak
