#pragma once

#include "platform/drawing/fontconfig_fonts.h"

#include <cstdint>
#include <ft2build.h>
#include <memory>
#include FT_FREETYPE_H
#include <hb.h>

namespace ternak::platform {

// A font's measures along its lines, in whole pixels.
struct LineMetrics {
    int ascent = 0;    // from the line's top to its baseline
    int height = 0;    // ascent and descent
    int underline = 0; // from the baseline down to the underline's first row
    int strikeOut = 0; // from the baseline up to the strike-out's first row
    int thickness = 1; // of both lines
};

// One font file opened by FreeType at its size, with HarfBuzz's view of it for shaping. Glyph
// positions are 26.6 fixed point throughout, unrounded; vertical hinting alone, as fontconfig
// asks, so letters keep their widths at any position.
class FontFace {
public:
    // Nothing when FreeType cannot read the file.
    static std::unique_ptr<FontFace> Open(FT_Library library, const FontSource& source);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    hb_font_t* Shaper() const { return shaper_; }
    bool Covers(char32_t character) const;
    LineMetrics Metrics() const;

    // What a made-up bold adds to each advance, 26.6.
    std::int64_t AdvanceAdded() const { return source_.emboldened ? boldStrength_ : 0; }

    // The glyph's outline as it is drawn, 26.6, from its origin on the baseline with y going up;
    // nothing for a glyph without one. Valid until the next call.
    FT_Outline* Outline(unsigned glyph);

private:
    FontFace(FT_Face face, const FontSource& source);

    FT_Face face_;
    FontSource source_;
    hb_font_t* shaper_;
    std::int64_t boldStrength_;
};

} // namespace ternak::platform
