// The Linux painter's text: the fonts fontconfig finds and falls back to, the glyphs HarfBuzz
// shapes and where FreeType's pixels land. Fonts from fonts-dejavu-core.
#include "composer/picture.h"
#include "composer/picture_pixels.h"
#include "platform/drawing/font_fallbacks.h"
#include "platform/drawing/fontconfig_fonts.h"
#include "platform/drawing/freetype_painter.h"
#include "platform/drawing/glyph_run.h"

#include <algorithm>
#include <cstdint>
#include <ft2build.h>
#include <limits>
#include <string>
#include <vector>
#include FT_OUTLINE_H
#include <hb-ft.h>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

using ternak::testing::PixelAt;
using ternak::testing::PlainPicture;

constexpr std::uint32_t White = 0xFFFFFF;

TextFont FontOf(const std::string& name, int size, bool bold = false, bool italic = false) {
    TextFont font;
    font.name = name;
    font.size = size;
    font.bold = bold;
    font.italic = italic;
    return font;
}

// Where a picture differs from its white ground.
struct Ink {
    int pixels = 0;
    int left = std::numeric_limits<int>::max();
    int right = -1; // last column with ink
    int top = std::numeric_limits<int>::max();
    int bottom = -1; // last row with ink
};

Ink InkOf(const Picture& picture) {
    Ink ink;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (PixelAt(picture, x, y) != White) {
                ++ink.pixels;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    return ink;
}

// The mean column of the ink in rows top to bottom − 1.
double InkColumn(const Picture& picture, int top, int bottom) {
    double sum = 0;
    double weight = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const double darkness = 255 - (PixelAt(picture, x, y) & 0xFF);
            sum += darkness * x;
            weight += darkness;
        }
    }
    return sum / weight;
}

class FreeTypePainterTest : public ::testing::Test {
protected:
    // The text on a white picture, on a white background: what is not white is its glyphs.
    Picture Drawn(const TextFont& font, const std::string& text, int width = 300, int height = 60,
                  int x = 5, int y = 5, double dotsPerInch = 96) {
        Picture picture = PlainPicture(width, height, 24, White);
        painter_.OpenCanvas(picture, font, dotsPerInch)->Text(x, y, text, 0xFFFFFF);
        return picture;
    }

    int Width(const TextFont& font, const std::string& text, double dotsPerInch = 96) {
        Picture scratch(1, 1, 24);
        return painter_.OpenCanvas(scratch, font, dotsPerInch)->TextWidth(text);
    }

    FreeTypePainter painter_;
};

// Every character comes from a font that has it: no glyph is the missing glyph, 0, and the text
// shows. A face the system lacks gives way to fontconfig's choice.
TEST_F(FreeTypePainterTest, EveryCharacterHasAGlyph) {
    struct Case {
        TextFont font;
        const char* text;
    };
    for (const Case& c : {Case{FontOf("default", 14), "● Оплата интернета"},
                          Case{FontOf("DejaVu Sans", 12, true), "● День рождения"},
                          Case{FontOf("DejaVu Serif", 12, false, true), "Ёжик ●"},
                          Case{FontOf("No Such Face At All", 12), "Оплата"},
                          // The old Cyrillic omega is not in DejaVu Serif.
                          Case{FontOf("DejaVu Serif", 12), "Ѡ"}}) {
        SCOPED_TRACE(::testing::Message() << c.font.name << ": " << c.text);
        FontFallbacks fonts(FontCatalog().SortedFonts(c.font, 96));
        const GlyphRun run = ShapeLine(c.text, fonts);
        ASSERT_FALSE(run.glyphs.empty());
        for (const PlacedGlyph& glyph : run.glyphs) {
            EXPECT_NE(glyph.glyph, 0u) << "a missing glyph drawn";
        }
        EXPECT_GT(InkOf(Drawn(c.font, c.text)).pixels, 20);
    }
}

// A character the chosen font lacks is drawn in a font that has it, not as the chosen font's box
// for a missing glyph, which a character no font has shows.
TEST_F(FreeTypePainterTest, ACharacterTheFontLacksComesFromAFallbackFont) {
    const TextFont serif = FontOf("DejaVu Serif", 20);
    FontFallbacks fonts(FontCatalog().SortedFonts(serif, 96));
    ASSERT_NE(fonts.Primary(), nullptr);
    ASSERT_FALSE(fonts.Primary()->Covers(U'Ѡ'));
    const GlyphRun run = ShapeLine("aѠa", fonts);
    ASSERT_EQ(run.glyphs.size(), 3u);
    EXPECT_EQ(run.glyphs[0].face, fonts.Primary());
    EXPECT_NE(run.glyphs[1].face, fonts.Primary());
    EXPECT_TRUE(run.glyphs[1].face->Covers(U'Ѡ'));
    EXPECT_EQ(run.glyphs[2].face, fonts.Primary());

    const Picture omega = Drawn(serif, "Ѡ");
    const Picture missing = Drawn(serif, "\u0378"); // unassigned
    ASSERT_GT(InkOf(missing).pixels, 0);
    EXPECT_FALSE(ternak::testing::SamePixels(omega, missing));
}

// Bold is heavier and no narrower; italic leans right, whether the family has such a face or
// fontconfig makes one up.
TEST_F(FreeTypePainterTest, BoldIsHeavierAndItalicLeansRight) {
    const std::string text = "llll";
    for (const char* family : {"DejaVu Sans", "DejaVu Serif"}) {
        SCOPED_TRACE(family);
        const Picture regular = Drawn(FontOf(family, 30), text, 300, 80);
        const Picture bold = Drawn(FontOf(family, 30, true), text, 300, 80);
        const Picture italic = Drawn(FontOf(family, 30, false, true), text, 300, 80);
        EXPECT_GT(InkOf(bold).pixels, InkOf(regular).pixels * 5 / 4);
        EXPECT_GE(Width(FontOf(family, 30, true), text), Width(FontOf(family, 30), text));

        const Ink ink = InkOf(regular);
        const int quarter = (ink.bottom + 1 - ink.top) / 4;
        const auto lean = [&](const Picture& picture) {
            return InkColumn(picture, ink.top, ink.top + quarter) -
                   InkColumn(picture, ink.bottom + 1 - quarter, ink.bottom + 1);
        };
        EXPECT_GT(lean(italic) - lean(regular), 3);
    }
}

// What fontconfig makes up for a family without bold or italic faces: outlines a 24th of the em
// thicker, each advance as much wider; a slant of the outlines alone.
TEST_F(FreeTypePainterTest, AMadeUpBoldWidensAndAMadeUpSlantLeans) {
    const std::vector<FontSource> sources =
        FontCatalog().SortedFonts(FontOf("DejaVu Sans", -48), 96);
    ASSERT_FALSE(sources.empty());
    FontSource made = sources.front();
    made.emboldened = true;
    made.transform = {1, 0.2, 0, 1};
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    {
        const auto plain = FontFace::Open(library, sources.front());
        const auto changed = FontFace::Open(library, made);
        ASSERT_TRUE(plain && changed);
        EXPECT_EQ(plain->AdvanceAdded(), 0);
        EXPECT_EQ(changed->AdvanceAdded(), 48 * 64 / 24);
        const unsigned glyph = FT_Get_Char_Index(hb_ft_font_get_face(plain->Shaper()), 'l');
        FT_BBox before{};
        FT_BBox after{};
        FT_Outline_Get_CBox(plain->Outline(glyph), &before);
        FT_Outline_Get_CBox(changed->Outline(glyph), &after);
        // Emboldening keeps the left side and grows the glyph up and right by as much as it
        // adds to the advance; the slant moves the top right by a fifth of its height.
        const FT_Pos strength = changed->AdvanceAdded();
        EXPECT_NEAR(after.xMin, before.xMin, 8);
        EXPECT_NEAR(after.yMax, before.yMax + strength, 8);
        EXPECT_NEAR(after.xMax, before.xMax + strength + after.yMax / 5, 8);
    }
    FT_Done_FreeType(library);
}

// A size in points counts at the picture's resolution and comes to whole pixels; a negative size
// is that many pixels; size 0 is the default, 9 points.
TEST_F(FreeTypePainterTest, SizesInPointsAndInPixels) {
    struct Case {
        int points;
        double dotsPerInch;
        int pixels;
    };
    for (const Case& c : {Case{18, 96, -24}, Case{12, 192, -32}, Case{9, 96, -12},
                          Case{14, 96, -19}, Case{0, 96, -12}, Case{0, 144, -18}}) {
        SCOPED_TRACE(::testing::Message() << c.points << " points at " << c.dotsPerInch);
        const std::string text = "● Оплата интернета";
        const TextFont inPoints = FontOf("DejaVu Sans", c.points);
        const TextFont inPixels = FontOf("DejaVu Sans", c.pixels);
        EXPECT_EQ(Width(inPoints, text, c.dotsPerInch), Width(inPixels, text, 96));
        EXPECT_TRUE(ternak::testing::SamePixels(Drawn(inPoints, text, 300, 60, 5, 5, c.dotsPerInch),
                                                Drawn(inPixels, text)));
    }
    // Larger sizes draw larger text.
    EXPECT_GT(InkOf(Drawn(FontOf("DejaVu Sans", -30), "Оплата")).pixels,
              InkOf(Drawn(FontOf("DejaVu Sans", -15), "Оплата")).pixels * 3);
}

// Text running off any edge of the picture, or of a band of it, keeps the pixels it has within
// them: the same as on a larger picture.
TEST_F(FreeTypePainterTest, TextCutByAnEdgeKeepsItsPixelsWithin) {
    constexpr int Width = 90;
    constexpr int Height = 40;
    constexpr int Margin = 100;
    const TextFont font = FontOf("DejaVu Sans", 14, false, true);
    const std::string text = "● Ѡжф";
    struct Place {
        const char* what;
        int x, y;
    };
    struct Rows {
        int top, bottom;
    };
    for (const Place& place : {Place{"left", -13, 10}, Place{"right", Width - 25, 10},
                               Place{"top", 10, -9}, Place{"bottom", 10, Height - 11},
                               Place{"top left", -13, -9}, Place{"bottom right", 60, 30}}) {
        for (const int bits : {24, 32}) {
            Picture large = PlainPicture(Width + 2 * Margin, Height + 2 * Margin, bits, White);
            painter_.OpenCanvas(large, font, 96)
                ->Text(place.x + Margin, place.y + Margin, text, 0x00FF00);
            for (const Rows rows : {Rows{0, Height}, Rows{0, 7}, Rows{12, 19}, Rows{31, Height}}) {
                SCOPED_TRACE(::testing::Message() << place.what << ", " << bits << " bits, rows "
                                                  << rows.top << " to " << rows.bottom);
                Picture band(Width, rows.bottom - rows.top, bits, rows.top, Height);
                ternak::testing::Fill(band, White);
                painter_.OpenCanvas(band, font, 96)->Text(place.x, place.y, text, 0x00FF00);
                int changed = 0;
                for (int y = rows.top; y < rows.bottom; ++y) {
                    for (int x = 0; x < Width; ++x) {
                        const std::uint32_t pixel = PixelAt(band, x, y - rows.top);
                        ASSERT_EQ(pixel, PixelAt(large, x + Margin, y + Margin))
                            << "at " << x << ", " << y;
                        changed += pixel != White;
                    }
                }
                if (rows.top == 0 && rows.bottom == Height) {
                    EXPECT_GT(changed, 0);
                }
            }
        }
    }
}

// The width is the sum of the glyphs' unrounded advances, rounded once, and the glyphs end there.
TEST_F(FreeTypePainterTest, TextWidthIsWhereTheGlyphsEnd) {
    const TextFont font = FontOf("DejaVu Sans", 9);
    const std::string one = "i";
    std::string line;
    std::string longer;
    for (int i = 0; i < 200; ++i) {
        line += one;
        longer += "iiiii";
    }
    const int width = Width(font, line);
    EXPECT_NE(width, 200 * Width(font, one)); // 3.5 pixels each, not 3 or 4
    EXPECT_NEAR(width, Width(font, longer) / 5.0, 1);
    const Ink ink = InkOf(Drawn(font, line, width + 40, 30, 5, 5));
    EXPECT_EQ(ink.left, 5 + 1); // the i's side bearing
    EXPECT_NEAR(ink.right + 1, 5 + width, 2);
}

// Underline and strike-out run the text's whole width in its colour, below the baseline and
// through the letters.
TEST_F(FreeTypePainterTest, UnderlineAndStrikeOutRunTheWholeWidth) {
    const std::string text = "Оплата ";
    // Rows in the colour of the text from x = 5 to the text's end.
    const auto fullRows = [&](const TextFont& font) {
        const Picture picture = Drawn(font, text);
        const int width = Width(font, text);
        std::vector<int> rows;
        for (int y = 0; y < picture.Height(); ++y) {
            bool full = true;
            for (int x = 5; x < 5 + width; ++x) {
                full = full && PixelAt(picture, x, y) == 0;
            }
            if (full) {
                rows.push_back(y);
            }
        }
        return rows;
    };
    TextFont plain = FontOf("DejaVu Sans", 14);
    TextFont underlined = plain;
    underlined.underline = true;
    TextFont struck = plain;
    struck.strikeOut = true;
    const Ink letters = InkOf(Drawn(FontOf("DejaVu Sans", 14), "ОПЛАТА"));
    EXPECT_TRUE(fullRows(plain).empty());
    const std::vector<int> under = fullRows(underlined);
    ASSERT_FALSE(under.empty());
    EXPECT_GT(under.front(), letters.bottom); // capitals stand on the baseline
    const std::vector<int> through = fullRows(struck);
    ASSERT_FALSE(through.empty());
    EXPECT_GT(through.front(), letters.top);
    EXPECT_LT(through.back(), letters.bottom);
}

} // namespace
} // namespace ternak::platform
