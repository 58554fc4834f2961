#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ternak {

// A colour as 0x00BBGGRR, red lowest; DefaultColor stands for the platform's default colour.
using Color = std::int32_t;
inline constexpr Color DefaultColor = 0x20000000;

// The wallpaper path that means "none chosen yet".
inline constexpr std::string_view NoWallpaper = "__________";

// Everything the user sets besides the events. The texts for the text position, the output
// path and the line length stay as typed; the update cycle reads them.
struct Settings {
    std::string wallpaperPath;
    std::string fontName;
    std::int32_t fontSize = 0; // points; 0 is the platform's default size
    Color fontColor = DefaultColor;
    bool fontBold = false;
    bool fontItalic = false;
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

} // namespace ternak
