/*
 * Turns lines of text into pixels of a picture: a line is shaped into glyphs placed in 26.6 units,
 * each glyph's outline is fetched from its face and filled at its origin, and underline and
 * strike-out go over the glyphs as plain areas. Measuring starts from the same shaping and
 * outlines as drawing. The painter keeps one catalog and the last set of opened fonts; a canvas
 * shares that set, so it can outlast the painter's change to another font.
 */
#include "platform/drawing/freetype_painter.h"

#include "platform/drawing/font_fallbacks.h"
#include "platform/drawing/fontconfig_fonts.h"
#include "platform/drawing/glyph_run.h"
#include "platform/drawing/pixel_drawing.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include FT_OUTLINE_H

namespace ternak::platform {

struct FreeTypePainter::Fonts {
    std::string name;
    int size;
    bool bold;
    bool italic;
    double dotsPerInch;
    std::shared_ptr<FontFallbacks> fallbacks;

    // Colour, underline and strike-out are not compared: they change no font file, and a canvas
    // takes them from its own TextFont.
    bool Serve(const TextFont& font, double resolution) const {
        return font.name == name && font.size == size && font.bold == bold &&
               font.italic == italic && resolution == dotsPerInch;
    }
};

namespace {

// A line's width in whole pixels from its 26.6 advance; an int holds any a picture may show.
int WholeWidth(std::int64_t advance) {
    // Adding 32 rounds to the nearest pixel: 95 gives 127 / 64 = 1, 96 gives 128 / 64 = 2. The cap
    // must come before the cast, or a long line's width would not fit the int.
    return static_cast<int>(std::min<std::int64_t>((advance + 32) / 64, INT_MAX));
}

class FreeTypeCanvas final : public Canvas {
public:
    FreeTypeCanvas(Picture& picture, std::shared_ptr<FontFallbacks> fonts, const TextFont& font)
        : picture_(picture), fonts_(std::move(fonts)), metrics_(fonts_->Metrics()),
          color_(font.color == DefaultColor ? Color{0} : font.color), underline_(font.underline),
          strikeOut_(font.strikeOut) {}

    int TextWidth(std::string_view line) override {
        return WholeWidth(ShapeLine(line, *fonts_).advance);
    }

    void Rectangle(int x1, int y1, int x2, int y2, Color fill) override {
        if (x2 <= x1 || y2 <= y1) {
            return;
        }
        // The outline is what the second fill leaves uncovered: for corners 0, 0 and 5, 4 that
        // fill takes columns 1 to 3 and rows 1 to 2. Coordinates are widened first, as x1 + 1
        // could overflow an int.
        FillArea(picture_, {x1, y1, x2, y2}, 0);
        FillArea(picture_,
                 {std::int64_t{x1} + 1, std::int64_t{y1} + 1, std::int64_t{x2} - 1,
                  std::int64_t{y2} - 1},
                 fill);
    }

    void Text(int x, int y, std::string_view line, Color background) override {
        const GlyphRun run = ShapeLine(line, *fonts_);
        const std::int64_t right = x + std::int64_t{WholeWidth(run.advance)};
        // Background first, then glyphs, then the lines, since each covers what lies under it.
        FillArea(picture_, {x, y, right, std::int64_t{y} + metrics_.height}, background);
        const std::int64_t baseline = std::int64_t{y} + metrics_.ascent;
        EachOutline(run, x, [&](FT_Outline& outline, std::int64_t originX) {
            FillOutline(picture_, fonts_->Library(), outline, originX, baseline, color_);
        });
        for (const PixelArea& decoration : Decorations(x, right, baseline)) {
            FillArea(picture_, decoration, color_);
        }
    }

    RowRange TextRows(int y, std::string_view line) override {
        const PixelArea ink = InkArea(0, y, line);
        return {ink.top, ink.bottom};
    }

    ColumnRange TextColumns(int x, std::string_view line) override {
        const PixelArea ink = InkArea(x, 0, line);
        return {ink.left, ink.right};
    }

private:
    // Calls `use` with each glyph's outline as it is to be drawn on the line starting at x, and
    // its origin's 26.6 column; its outline then counts from the baseline.
    template <class Use>
    void EachOutline(const GlyphRun& run, int x, Use use) {
        for (const PlacedGlyph& placed : run.glyphs) {
            // The outline lives in the face's glyph slot and is shifted in place, so `use` must
            // finish with it before the next glyph is loaded.
            FT_Outline* outline = placed.face->Outline(placed.glyph);
            if (outline == nullptr) {
                continue;
            }
            FT_Outline_Translate(outline, 0, static_cast<FT_Pos>(placed.y));
            use(*outline, std::int64_t{x} * 64 + placed.x);
        }
    }

    // The pixels Text(x, y, line, ...) may change: its cell, and every pixel its glyphs touch
    // beyond it.
    PixelArea InkArea(int x, int y, std::string_view line) {
        const GlyphRun run = ShapeLine(line, *fonts_);
        const std::int64_t baseline = std::int64_t{y} + metrics_.ascent;
        const std::int64_t right = x + std::int64_t{WholeWidth(run.advance)};
        PixelArea ink{x, y, right, std::int64_t{y} + metrics_.height};
        const auto add = [&ink](const PixelArea& area) {
            // An empty area has no pixels, yet its coordinates could still stretch the box.
            if (!area.Empty()) {
                ink = {std::min(ink.left, area.left), std::min(ink.top, area.top),
                       std::max(ink.right, area.right), std::max(ink.bottom, area.bottom)};
            }
        };
        EachOutline(run, x, [&](FT_Outline& outline, std::int64_t originX) {
            add(OutlineArea(outline, originX, baseline));
        });
        // A line may lie below the cell: with ascent 10, height 12, underline 2 and thickness 1 it
        // takes row y + 12, one past the cell's last.
        for (const PixelArea& decoration : Decorations(x, right, baseline)) {
            add(decoration);
        }
        return ink;
    }

    // The underline and the strike-out line from `left` to `right` − 1, as the font has them.
    std::vector<PixelArea> Decorations(std::int64_t left, std::int64_t right,
                                       std::int64_t baseline) const {
        std::vector<PixelArea> lines;
        if (underline_) {
            const std::int64_t top = baseline + metrics_.underline;
            lines.push_back({left, top, right, top + metrics_.thickness});
        }
        if (strikeOut_) {
            // Rows count downwards: baseline 20, strikeOut 5 and thickness 2 give rows 15 and 16.
            const std::int64_t top = baseline - metrics_.strikeOut;
            lines.push_back({left, top, right, top + metrics_.thickness});
        }
        return lines;
    }

    Picture& picture_;
    // Declared ahead of metrics_, which is read through it during construction.
    std::shared_ptr<FontFallbacks> fonts_;
    LineMetrics metrics_;
    Color color_;
    bool underline_;
    bool strikeOut_;
};

} // namespace

FreeTypePainter::FreeTypePainter() = default;
// Defined where FontCatalog is complete, which deleting catalog_ requires.
FreeTypePainter::~FreeTypePainter() = default;

std::unique_ptr<Canvas> FreeTypePainter::OpenCanvas(Picture& picture, const TextFont& font,
                                                    double dotsPerInch) const {
    if (!catalog_) {
        catalog_ = std::make_unique<const FontCatalog>();
    }
    // A canvas still open on the former fonts keeps them alive through its own pointer.
    if (!fonts_ || !fonts_->Serve(font, dotsPerInch)) {
        fonts_ = std::make_shared<const Fonts>(
            Fonts{font.name, font.size, font.bold, font.italic, dotsPerInch,
                  std::make_shared<FontFallbacks>(catalog_->SortedFonts(font, dotsPerInch))});
    }
    return std::make_unique<FreeTypeCanvas>(picture, fonts_->fallbacks, font);
}

} // namespace ternak::platform
