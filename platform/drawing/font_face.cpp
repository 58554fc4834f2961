#include "platform/drawing/font_face.h"

#include <algorithm>
#include <cmath>
#include <new>

#include FT_OUTLINE_H
#include <hb-ft.h>

namespace ternak::platform {
namespace {

int WholePixels(std::int64_t fixed) {
    return static_cast<int>(std::lround(static_cast<double>(fixed) / 64));
}

FT_Fixed Fixed(double value) {
    return static_cast<FT_Fixed>(std::lround(value * 65536));
}

} // namespace

std::unique_ptr<FontFace> FontFace::Open(FT_Library library, const FontSource& source) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, source.file.c_str(), source.faceIndex, &face) != 0) {
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face) ||
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(source.pixelSize * 64)), 72,
                         72) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(face, source));
}

FontFace::FontFace(FT_Face face, const FontSource& source)
    : face_(face), source_(source),
      // Takes a reference to the face, and the face's size for its scale: positions in 26.6.
      shaper_(hb_ft_font_create_referenced(face)),
      // As much as FreeType's own emboldening takes: a 24th of the em.
      boldStrength_(FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24) {
    FT_Done_Face(face); // the shaper holds it now
    if (shaper_ == hb_font_get_empty()) {
        throw std::bad_alloc();
    }
    // Advances unhinted, as the outlines are laid out.
    hb_ft_font_set_load_flags(shaper_, FT_LOAD_NO_HINTING);
}

FontFace::~FontFace() {
    hb_font_destroy(shaper_);
}

bool FontFace::Covers(char32_t character) const {
    return FcCharSetHasChar(source_.characters.get(), character) == FcTrue;
}

LineMetrics FontFace::Metrics() const {
    const FT_Fixed scale = face_->size->metrics.y_scale;
    LineMetrics metrics;
    const std::int64_t ascent = FT_MulFix(face_->ascender, scale);
    metrics.ascent = WholePixels(ascent);
    metrics.height = metrics.ascent + WholePixels(-FT_MulFix(face_->descender, scale));
    metrics.thickness = std::max(1, WholePixels(FT_MulFix(face_->underline_thickness, scale)));
    // FreeType gives the underline's middle; it starts a row below the baseline at the least.
    const int middle = WholePixels(-FT_MulFix(face_->underline_position, scale));
    metrics.underline = std::max(1, middle - metrics.thickness / 2);
    // Struck out a third of the ascent above the baseline, as Qt did.
    metrics.strikeOut = WholePixels(ascent / 3) + metrics.thickness / 2;
    return metrics;
}

FT_Outline* FontFace::Outline(unsigned glyph) {
    const FT_Int32 hinting = source_.hinted ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING;
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_BITMAP | hinting) != 0 ||
        face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return nullptr;
    }
    FT_Outline* outline = &face_->glyph->outline;
    if (source_.emboldened) {
        FT_Outline_EmboldenXY(outline, boldStrength_, boldStrength_);
    }
    const FcMatrix& m = source_.transform;
    if (m.xx != 1 || m.xy != 0 || m.yx != 0 || m.yy != 1) {
        FT_Matrix matrix{Fixed(m.xx), Fixed(m.xy), Fixed(m.yx), Fixed(m.yy)};
        FT_Outline_Transform(outline, &matrix);
    }
    return outline;
}

} // namespace ternak::platform
