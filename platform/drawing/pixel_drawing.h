#pragma once

#include "composer/picture.h"
#include "settings/color.h"

#include <cstdint>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace ternak::platform {

// Pixels left to right − 1 and top to bottom − 1, in the whole picture's coordinates, which may
// lie beyond any picture.
struct PixelArea {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
};

// The pixels of an outline placed with its origin at 26.6 `originX` on the row `baseline`: every
// pixel it covers in part.
PixelArea OutlineArea(const FT_Outline& outline, std::int64_t originX, std::int64_t baseline);

// Paints the part of the area that lies in the picture, or in the part of it the picture holds,
// one colour (0x00BBGGRR).
void FillArea(Picture& picture, PixelArea area, Color color);

// Paints an outline placed as for OutlineArea, anti-aliased: each pixel takes as much of the
// colour as the outline covers of it. What lies outside the picture, or its part, is left out.
void FillOutline(Picture& picture, FT_Library library, FT_Outline& outline, std::int64_t originX,
                 std::int64_t baseline, Color color);

} // namespace ternak::platform
