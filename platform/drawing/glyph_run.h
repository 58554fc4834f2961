#pragma once

#include "platform/drawing/font_fallbacks.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ternak::platform {

// A glyph of a shaped line, at its place from the line's origin on the baseline: 26.6 fixed
// point, x to the right and y up.
struct PlacedGlyph {
    FontFace* face;
    unsigned glyph;
    std::int64_t x;
    std::int64_t y;
};

struct GlyphRun {
    std::vector<PlacedGlyph> glyphs;
    std::int64_t advance = 0; // the line's width, 26.6
};

// A UTF-8 line shaped by HarfBuzz, each character in the first of the fonts that has it. The line
// runs left to right; the words of a right-to-left script run right to left within it. Bytes that
// are no UTF-8 show as U+FFFD.
GlyphRun ShapeLine(std::string_view line, FontFallbacks& fonts);

} // namespace ternak::platform
