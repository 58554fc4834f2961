/*
 * Opens font files on demand and keeps them by index, parallel to the sorted sources, so that a
 * character walks the list until a font both lists it and opens.
 */
#include "platform/drawing/font_fallbacks.h"

#include <new>

namespace ternak::platform {

// Both lists take their length from sources_, not from the parameter it was moved out of, so
// sources_ must stay declared ahead of them.
FontFallbacks::FontFallbacks(std::vector<FontSource> sources)
    : sources_(std::move(sources)), faces_(sources_.size()), tried_(sources_.size()) {
    if (FT_Init_FreeType(&library_) != 0) {
        throw std::bad_alloc();
    }
}

FontFallbacks::~FontFallbacks() {
    faces_.clear(); // before the library that holds them
    FT_Done_FreeType(library_);
}

FontFace* FontFallbacks::Face(std::size_t index) {
    if (!tried_[index]) {
        // Marked before opening, so a file that fails is not tried again for later characters.
        tried_[index] = true;
        faces_[index] = FontFace::Open(library_, sources_[index]);
    }
    return faces_[index].get();
}

FontFace* FontFallbacks::Primary() {
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        if (FontFace* face = Face(i)) {
            return face;
        }
    }
    return nullptr;
}

FontFace* FontFallbacks::FaceFor(char32_t character) {
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        if (FcCharSetHasChar(sources_[i].characters.get(), character) == FcTrue) {
            if (FontFace* face = Face(i)) {
                return face;
            }
        }
    }
    return Primary();
}

LineMetrics FontFallbacks::Metrics() {
    FontFace* primary = Primary();
    return primary != nullptr ? primary->Metrics() : LineMetrics{0, 0, 0, 0, 0};
}

} // namespace ternak::platform
