#pragma once

#include "settings/color.h"
#include "settings/text_font.h"

#include <string>
#include <string_view>

namespace ternak {

// The wallpaper path that means "none chosen yet".
inline constexpr std::string_view NoWallpaper = "__________";

// Everything the user sets besides the events. The texts for the text position, the output
// path and the line length stay as typed; the update cycle reads them.
struct Settings {
    std::string wallpaperPath;
    TextFont font;
    Color boxColor = 0;
    std::string textX;
    std::string textY;
    std::string outputPath;
    std::string maxLineLength;
    bool autoAdvance = false;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// The values a fresh window starts with, before any settings are read: the platform's default
// font ("default", size 0, default colour), a white box, the design texts of the edit boxes.
Settings DesignSettings();

// What the first run, without a settings file, puts over those: Arial 14 on a light yellow box,
// the picture at `defaultOutputPath`.
void ApplyFirstRunValues(Settings& settings, const std::string& defaultOutputPath);

} // namespace ternak
