#pragma once

#include "settings/text_font.h"

#include <fontconfig/fontconfig.h>
#include <memory>
#include <string>
#include <vector>

namespace ternak::platform {

// One font file fontconfig offers for a text font, and how it is to be drawn.
struct FontSource {
    std::string file;
    int faceIndex = 0;
    double pixelSize = 0; // the em's height in pixels
    // What fontconfig makes up for a family without a bold or an italic face: thicker outlines,
    // and a slant given as a transformation of the outlines.
    bool emboldened = false;
    FcMatrix transform{1, 0, 0, 1};
    bool hinted = true;
    std::shared_ptr<const FcCharSet> characters; // valid after its catalog is gone, too
};

// The pixel size of a text font's em at a resolution: a size in points as the points of a
// device of `dotsPerInch`, a negative size in pixels, 0 the default size.
double PixelSizeOf(const TextFont& font, double dotsPerInch);

// The system's fonts as fontconfig's configuration lists them, loaded for this catalog alone: a
// toolkit in the same process keeps its own, and nothing of this one stays once it is gone.
class FontCatalog {
public:
    FontCatalog();
    ~FontCatalog();
    FontCatalog(const FontCatalog&) = delete;
    FontCatalog& operator=(const FontCatalog&) = delete;

    // The fonts a text font is drawn with, in the order fontconfig sorts them for it: the best
    // match first, then only those that have characters the ones before them lack. Fonts that
    // hold bitmaps of fixed sizes alone are left out; they cannot take the picture's size.
    std::vector<FontSource> SortedFonts(const TextFont& font, double dotsPerInch) const;

private:
    FcConfig* config_;
};

} // namespace ternak::platform
