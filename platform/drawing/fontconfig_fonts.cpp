#include "platform/drawing/fontconfig_fonts.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace ternak::platform {
namespace {

// The size "default" stands for: Qt's default where no desktop theme sets one, the size
// ternak-cli has always drawn it in.
constexpr double DefaultPointSize = 9;
// A settings file may hold any size. FreeType keeps an em's pixels in 16 bits; this is far beyond
// any screen and keeps every glyph's coordinates well within its rasteriser's range.
constexpr double MaxPixelSize = 16384;

struct DestroyPattern {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, DestroyPattern>;

struct DestroyFontSet {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

template <class Value>
Value Created(Value value) {
    if (value == nullptr) {
        throw std::bad_alloc();
    }
    return value;
}

Pattern RequestFor(FcConfig* config, const TextFont& font, double dotsPerInch) {
    Pattern pattern(Created(FcPatternCreate()));
    // Without a family fontconfig's configuration names the default one.
    if (font.name != "default") {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(font.name.c_str()));
    }
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, PixelSizeOf(font, dotsPerInch));
    // The rules of the configuration that speak of points count them at the picture's resolution.
    FcPatternAddDouble(pattern.get(), FC_DPI, dotsPerInch);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

bool BoolOf(const FcPattern* pattern, const char* name, bool otherwise) {
    FcBool value = FcFalse;
    return FcPatternGetBool(pattern, name, 0, &value) == FcResultMatch ? value == FcTrue
                                                                       : otherwise;
}

// The font as fontconfig's configuration has it drawn for the request; nothing for a font that
// cannot be scaled or has no file.
bool Describe(const FcPattern* prepared, FontSource& source) {
    FcChar8* file = nullptr;
    FcCharSet* characters = nullptr;
    if (!BoolOf(prepared, FC_OUTLINE, true) ||
        FcPatternGetString(prepared, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetCharSet(prepared, FC_CHARSET, 0, &characters) != FcResultMatch) {
        return false;
    }
    source.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(prepared, FC_INDEX, 0, &source.faceIndex);
    // The configuration may change the size, as it may for a face with sizes of its own.
    FcPatternGetDouble(prepared, FC_PIXEL_SIZE, 0, &source.pixelSize);
    source.pixelSize = std::clamp(source.pixelSize, 1.0, MaxPixelSize);
    source.emboldened = BoolOf(prepared, FC_EMBOLDEN, false);
    FcMatrix* transform = nullptr;
    if (FcPatternGetMatrix(prepared, FC_MATRIX, 0, &transform) == FcResultMatch) {
        source.transform = *transform;
    }
    int hintStyle = FC_HINT_SLIGHT;
    FcPatternGetInteger(prepared, FC_HINT_STYLE, 0, &hintStyle);
    source.hinted = BoolOf(prepared, FC_HINTING, true) && hintStyle != FC_HINT_NONE;
    source.characters.reset(Created(FcCharSetCopy(characters)), FcCharSetDestroy);
    return true;
}

} // namespace

double PixelSizeOf(const TextFont& font, double dotsPerInch) {
    // Points come to whole pixels, as Qt and GDI take them.
    const double pixels = font.size > 0   ? std::round(font.size * dotsPerInch / 72)
                          : font.size < 0 ? -static_cast<double>(font.size)
                                          : std::round(DefaultPointSize * dotsPerInch / 72);
    return std::clamp(pixels, 1.0, MaxPixelSize);
}

FontCatalog::FontCatalog() : config_(Created(FcInitLoadConfigAndFonts())) {}

FontCatalog::~FontCatalog() {
    FcConfigDestroy(config_);
}

std::vector<FontSource> FontCatalog::SortedFonts(const TextFont& font, double dotsPerInch) const {
    const Pattern request = RequestFor(config_, font, dotsPerInch);
    FcResult result = FcResultMatch;
    const std::unique_ptr<FcFontSet, DestroyFontSet> sorted(
        FcFontSort(config_, request.get(), FcTrue, nullptr, &result));
    std::vector<FontSource> sources;
    if (!sorted) {
        return sources;
    }
    for (int i = 0; i < sorted->nfont; ++i) {
        const Pattern prepared(
            Created(FcFontRenderPrepare(config_, request.get(), sorted->fonts[i])));
        FontSource source;
        if (Describe(prepared.get(), source)) {
            sources.push_back(std::move(source));
        }
    }
    return sources;
}

} // namespace ternak::platform
