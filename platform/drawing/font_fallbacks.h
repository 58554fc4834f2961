#pragma once

#include "platform/drawing/font_face.h"
#include "platform/drawing/fontconfig_fonts.h"

#include <ft2build.h>
#include <memory>
#include <vector>
#include FT_FREETYPE_H

namespace ternak::platform {

// The fonts of a text font in fontconfig's order, each opened when a character first needs it:
// a character the first font lacks comes from the first that has it, so no text shows boxes.
class FontFallbacks {
public:
    explicit FontFallbacks(std::vector<FontSource> sources);
    ~FontFallbacks();
    FontFallbacks(const FontFallbacks&) = delete;
    FontFallbacks& operator=(const FontFallbacks&) = delete;

    // The font the text font names, or the first that opens; nothing when none does.
    FontFace* Primary();
    // The first font that has the character; the primary one when none has.
    FontFace* FaceFor(char32_t character);

    // The primary font's line; all zero without a font.
    LineMetrics Metrics();

    FT_Library Library() const { return library_; }

private:
    FontFace* Face(std::size_t index);

    FT_Library library_ = nullptr;
    std::vector<FontSource> sources_;
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::vector<bool> tried_;
};

} // namespace ternak::platform
