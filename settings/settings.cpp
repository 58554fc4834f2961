/*
 * Supplies settings values in two steps: a complete set first, then four fields overwritten in
 * place while the rest keep what the caller passed.
 */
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

void ApplyFirstRunValues(Settings& settings, const std::string& defaultOutputPath) {
    settings.font.name = "Arial";
    settings.font.size = 14;
    // Red is the low byte: blue 0x80 with green and red 0xFF gives light yellow.
    settings.boxColor = 0x80FFFF;
    settings.outputPath = defaultOutputPath;
}

} // namespace ternak
