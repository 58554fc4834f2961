// The reminder box as the system's painter draws it, pixel by pixel: the same table runs against
// every painter. Glyph shapes differ between them and are not looked at; everything else is.
#include "composer/reminder_box.h"
#include "picture_pixels.h"
#include "platform/drawing/picture_tools.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::PixelAt;
using testing::PlainPicture;
using testing::Rgb;

constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Shadow = 0x2A2A2A;
constexpr Color BoxColor = 0x00FF00; // green in blue-green-red order
constexpr int PictureWidth = 400;
constexpr int PictureHeight = 200;

TextFont FontOf(int size, Color color) {
    TextFont font;
    font.size = size;
    font.color = color;
    return font;
}

// One painter for a suite's cases: a toolkit takes a while to set up.
class PainterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { painter_ = platform::SystemPainter(); }
    static void TearDownTestSuite() { painter_.reset(); }

    static int TextWidth(const std::string& line, const TextFont& font) {
        Picture scratch(1, 1, 24);
        return painter_->OpenCanvas(scratch, font, 96)->TextWidth(line);
    }

    // How high a text's opaque background is: a line of blanks leaves nothing but its background.
    static int CellHeight(const TextFont& font) {
        Picture picture = PlainPicture(200, 200, 24, White);
        painter_->OpenCanvas(picture, font, 96)->Text(0, 0, "   ", BoxColor);
        int height = 0;
        while (height < picture.Height() && PixelAt(picture, 0, height) == Rgb(BoxColor)) {
            ++height;
        }
        return height;
    }

    static std::unique_ptr<Painter> painter_;
};

std::unique_ptr<Painter> PainterTest::painter_;

// A text's background covers its width and the font's line height from its top-left corner, at
// either depth and wherever the rows' padding falls; nothing else changes.
TEST_F(PainterTest, TextBackgroundCoversTheTextWidthFromItsCorner) {
    const TextFont font = FontOf(14, DefaultColor);
    const int width = TextWidth("   ", font);
    const int height = CellHeight(font);
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 14);
    ASSERT_LT(height, 60);
    for (const int bits : {24, 32}) {
        for (const int pictureWidth : {61, 62, 63, 64}) {
            SCOPED_TRACE(::testing::Message() << bits << " bits, " << pictureWidth << " wide");
            Picture picture = PlainPicture(pictureWidth, 80, bits, White);
            painter_->OpenCanvas(picture, font, 96)->Text(3, 4, "   ", BoxColor);
            for (int y = 0; y < picture.Height(); ++y) {
                for (int x = 0; x < picture.Width(); ++x) {
                    const bool inCell = x >= 3 && x < 3 + width && y >= 4 && y < 4 + height;
                    ASSERT_EQ(PixelAt(picture, x, y), inCell ? Rgb(BoxColor) : White)
                        << "at " << x << ", " << y;
                }
            }
        }
    }
}

// A settings file may hold any 32-bit size; negative ones count pixels.
TEST_F(PainterTest, EveryFontSizeASettingsFileMayHoldOpensACanvas) {
    for (const int size : {std::numeric_limits<int>::min(), -12, 0, 12}) {
        SCOPED_TRACE(size);
        Picture picture = PlainPicture(20, 20, 24, White);
        EXPECT_GE(painter_->OpenCanvas(picture, FontOf(size, DefaultColor), 96)->TextWidth("x"), 0);
    }
}

// Rectangles cover x1 to x2 − 1 and y1 to y2 − 1, the outline black and one pixel wide; a
// rectangle without inside is all outline, one without extent is not drawn.
TEST_F(PainterTest, RectangleCoversItsFirstToLastButOneCoordinate) {
    struct Case {
        int x1, y1, x2, y2;
    };
    for (const Case& c : {Case{2, 3, 7, 9}, Case{2, 3, 4, 9}, Case{2, 3, 3, 4}, Case{5, 5, 5, 9},
                          Case{5, 9, 8, 2}, Case{-3, -3, 4, 4}, Case{10, 10, 40, 40}}) {
        for (const int bits : {24, 32}) {
            SCOPED_TRACE(::testing::Message() << bits << " bits, (" << c.x1 << ", " << c.y1
                                              << ") to (" << c.x2 << ", " << c.y2 << ")");
            Picture picture = PlainPicture(21, 13, bits, White);
            painter_->OpenCanvas(picture, FontOf(10, DefaultColor), 96)
                ->Rectangle(c.x1, c.y1, c.x2, c.y2, BoxColor);
            for (int y = 0; y < picture.Height(); ++y) {
                for (int x = 0; x < picture.Width(); ++x) {
                    const bool covered = x >= c.x1 && x < c.x2 && y >= c.y1 && y < c.y2;
                    const bool outline = x == c.x1 || x == c.x2 - 1 || y == c.y1 || y == c.y2 - 1;
                    const std::uint32_t expected = !covered  ? White
                                                   : outline ? Black
                                                             : Rgb(BoxColor);
                    ASSERT_EQ(PixelAt(picture, x, y), expected) << "at " << x << ", " << y;
                }
            }
        }
    }
}

// Coordinates far beyond any picture, and beyond what a system's drawing takes, still draw the
// part that falls inside the picture.
TEST_F(PainterTest, RectangleFarBeyondThePictureFillsWhatItCovers) {
    Picture picture = PlainPicture(30, 20, 24, White);
    painter_->OpenCanvas(picture, FontOf(14, DefaultColor), 96)
        ->Rectangle(INT_MIN / 2, -1'000'000'000, 1'000'000'000, INT_MAX / 2, BoxColor);
    EXPECT_EQ(PixelAt(picture, 0, 0), Rgb(BoxColor));
    EXPECT_EQ(PixelAt(picture, 29, 19), Rgb(BoxColor));

    Picture edges = PlainPicture(30, 20, 24, White);
    painter_->OpenCanvas(edges, FontOf(14, DefaultColor), 96)
        ->Rectangle(-5'000'000, 10, 25, 300'000'000, BoxColor);
    EXPECT_EQ(PixelAt(edges, 0, 10), Black);
    EXPECT_EQ(PixelAt(edges, 24, 15), Black);
    EXPECT_EQ(PixelAt(edges, 23, 19), Rgb(BoxColor));
    EXPECT_EQ(PixelAt(edges, 25, 15), White);
    EXPECT_EQ(PixelAt(edges, 10, 9), White);
}

// Texts whose cell reaches beyond the ends of an int draw nothing on the picture.
TEST_F(PainterTest, TextAtTheEndsOfTheCoordinatesDrawsNothing) {
    Picture picture = PlainPicture(40, 30, 32, White);
    {
        const std::unique_ptr<Canvas> canvas =
            painter_->OpenCanvas(picture, FontOf(14, DefaultColor), 96);
        canvas->Text(INT_MAX, INT_MAX, "Шум", BoxColor);
        canvas->Text(INT_MIN, INT_MIN, "Шум", BoxColor);
        canvas->Text(INT_MIN, 5, "Шум", BoxColor);
        canvas->Text(INT_MAX - 5, 5, "Шум", BoxColor);
        canvas->Text(0, -1'000'000'000, "Шум", BoxColor);
    }
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(PixelAt(picture, x, y), White) << x << ", " << y;
        }
    }
}

// Slanted and hooked glyphs reach out of their cell to both sides; what they draw there is kept.
TEST_F(PainterTest, GlyphsReachingBeyondTheirCellAreKept) {
    TextFont font = FontOf(48, DefaultColor);
    font.name = "DejaVu Serif";
    font.italic = true;
    Picture picture = PlainPicture(300, 150, 24, White);
    int width = 0;
    {
        const std::unique_ptr<Canvas> canvas = painter_->OpenCanvas(picture, font, 96);
        width = canvas->TextWidth("ƒff");
        canvas->Text(100, 30, "ƒff", White);
    }
    int left = 0;
    int right = 0;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 300; ++x) {
            if ((PixelAt(picture, x, y) & 0xFF) < 100) {
                left += x < 100;
                right += x >= 100 + width;
            }
        }
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST_F(PainterTest, TrailingBlankCountsInTheWidth) {
    EXPECT_EQ(TextWidth("", FontOf(14, DefaultColor)), 0);
    EXPECT_GT(TextWidth("● a ", FontOf(14, DefaultColor)),
              TextWidth("● a", FontOf(14, DefaultColor)));
}

// Drawings of different sizes on a picture of distinct pixels: each lands, and every byte that none
// of them covers keeps its value, row padding included.
TEST_F(PainterTest, DrawingsKeepEveryPixelTheyDoNotCover) {
    struct Box {
        int x1, y1, x2, y2;
    };
    // Each larger or smaller than the one before, in width, height or both.
    const Box boxes[] = {
        {10, 10, 50, 30}, {5, 100, 190, 140}, {10, 150, 50, 170}, {100, 200, 120, 290}};
    for (const int bits : {24, 32}) {
        Picture picture(203, 300, bits);
        for (int y = 0; y < picture.Height(); ++y) {
            for (std::ptrdiff_t i = 0; i < picture.Stride(); ++i) {
                picture.Row(y)[i] = static_cast<std::uint8_t>((y * 7 + i * 13) | 0x80);
            }
        }
        const std::vector<std::uint8_t> before(picture.Row(0),
                                               picture.Row(0) + picture.Stride() * 300);
        {
            const std::unique_ptr<Canvas> canvas =
                painter_->OpenCanvas(picture, FontOf(14, DefaultColor), 96);
            for (const Box& box : boxes) {
                canvas->Rectangle(box.x1, box.y1, box.x2, box.y2, BoxColor);
            }
        }
        const auto covered = [&](int x, int y) {
            for (const Box& box : boxes) {
                if (x >= box.x1 && x < box.x2 && y >= box.y1 && y < box.y2) {
                    return true;
                }
            }
            return false;
        };
        for (const Box& box : boxes) {
            EXPECT_EQ(PixelAt(picture, box.x1, box.y1), Black) << bits << " bits, " << box.y1;
            EXPECT_EQ(PixelAt(picture, box.x2 - 1, box.y2 - 1), Black) << box.y1;
            EXPECT_EQ(PixelAt(picture, box.x1 + 1, box.y2 - 2), Rgb(BoxColor)) << box.y1;
        }
        const int pixelBytes = bits / 8;
        for (int y = 0; y < 300; ++y) {
            for (std::ptrdiff_t i = 0; i < picture.Stride(); ++i) {
                if (!covered(static_cast<int>(i / pixelBytes), y)) {
                    ASSERT_EQ(picture.Row(y)[i],
                              before[static_cast<std::size_t>(y * picture.Stride() + i)])
                        << bits << " bits, byte " << i << " of row " << y;
                }
            }
        }
    }
}

struct BoxCase {
    const char* what;
    std::vector<std::string> lines;
    int x, y, size;
    Color fontColor = DefaultColor;
    const char* fontName = "";
    bool italic = false;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.what;
}

// Small glyphs may reach a pixel beyond their advance.
constexpr int GlyphOverhang = 2;

// What a pixel must be: a colour, or within a line's opaque background, where glyphs may stand.
struct Expected {
    std::uint32_t color = White;
    int line = -1;         // the line whose background covers the pixel, the last drawn
    bool overhang = false; // beside a line's background, where its glyphs may reach
};

class ReminderBoxPixels : public PainterTest,
                          public ::testing::WithParamInterface<std::tuple<BoxCase, int>> {
protected:
    // The pixel (px, py) from the box's geometry: the shadow, the box over it, the lines over both.
    static Expected At(int px, int py, const BoxCase& c, const std::vector<int>& widths,
                       int cellHeight) {
        Expected expected;
        if (widths.empty()) {
            return expected;
        }
        const int widest = *std::max_element(widths.begin(), widths.end());
        const int pitch = 2 * c.size;
        const int bottom = c.y + pitch * static_cast<int>(widths.size());
        const auto paint = [&](int x1, int y1, int x2, int y2, std::uint32_t fill) {
            if (px >= x1 && px < x2 && py >= y1 && py < y2) {
                const bool outline = px == x1 || px == x2 - 1 || py == y1 || py == y2 - 1;
                expected.color = outline ? Black : fill;
            }
        };
        paint(c.x - 7, c.y - 7, c.x + widest + 13, bottom + 13, Shadow);
        paint(c.x - 10, c.y - 10, c.x + widest + 10, bottom + 10, Rgb(BoxColor));
        for (int k = 0; k < static_cast<int>(widths.size()); ++k) {
            const int top = c.y + pitch * k;
            if (py < top || py >= top + cellHeight) {
                continue;
            }
            if (px >= c.x && px < c.x + widths[k]) {
                expected = {Rgb(BoxColor), k, false};
            } else if (px >= c.x - GlyphOverhang && px < c.x + widths[k] + GlyphOverhang) {
                expected.overhang = true;
            }
        }
        return expected;
    }
};

// Every pixel away from the lines' backgrounds is exactly what the geometry says. Within them only
// the box colour and the glyphs show, never what lies beneath; each line has glyphs, and a
// bullet large enough to cover whole pixels shows the font's colour itself.
TEST_P(ReminderBoxPixels, MatchTheBoxGeometry) {
    const auto& [c, bits] = GetParam();
    const TextFont font = FontOf(c.size, c.fontColor);
    ReminderLines lines;
    std::vector<int> widths;
    for (const std::string& line : c.lines) {
        lines.AddReminderLine(line, 1000);
        widths.push_back(TextWidth(line, font));
    }
    const int cellHeight = CellHeight(font);
    BoxPlacement placement;
    placement.x = c.x;
    placement.y = c.y;
    placement.boxColor = BoxColor;
    placement.font = font;
    Picture picture = PlainPicture(PictureWidth, PictureHeight, bits, White);

    DrawReminderBox(picture, lines, placement, *painter_);

    const std::uint32_t textColor = c.fontColor == DefaultColor ? Black : Rgb(c.fontColor);
    std::vector<int> glyphPixels(widths.size());
    std::vector<int> textColored(widths.size());
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Expected expected = At(x, y, c, widths, cellHeight);
            const std::uint32_t pixel = PixelAt(picture, x, y);
            if (expected.line < 0) {
                if (!expected.overhang) {
                    ASSERT_EQ(pixel, expected.color) << "at " << x << ", " << y;
                }
                continue;
            }
            ASSERT_NE(pixel, White) << "background missing at " << x << ", " << y;
            ASSERT_NE(pixel, Shadow) << "background missing at " << x << ", " << y;
            glyphPixels[expected.line] += pixel != Rgb(BoxColor);
            textColored[expected.line] += pixel == textColor;
        }
    }
    for (std::size_t k = 0; k < widths.size(); ++k) {
        if (c.size == 0 && k + 1 < widths.size()) {
            continue; // drawn over by the next line at the same place
        }
        const int top = c.y + 2 * c.size * static_cast<int>(k);
        if (c.x < 0 || c.x + widths[k] > PictureWidth || top < 0 ||
            top + cellHeight > PictureHeight) {
            continue; // not wholly in the picture
        }
        EXPECT_GT(glyphPixels[k], 0) << "no glyphs in line " << k;
        if (c.size >= 10 && c.lines[k].starts_with("●")) {
            EXPECT_GT(textColored[k], 0) << "nothing in the font's colour in line " << k;
        }
    }
}

const BoxCase BoxCases[] = {
    BoxCase{"one line", {"● Оплата"}, 100, 50, 14},
    BoxCase{"lines twice the font size apart", {"● a", "● b"}, 100, 50, 14},
    BoxCase{"the box as wide as the widest line", {"● День ", "  рождения ", "  мамы"}, 20, 20, 10},
    // The backgrounds reach below the box and its shadow.
    BoxCase{"font size 0: all lines at y, the box 20 high", {"● a", "● b"}, 100, 50, 0},
    BoxCase{"a small font, lines 6 pixels apart", {"● a", "● b", "● c"}, 50, 50, 3},
    BoxCase{"text in the font's colour", {"● Синий"}, 60, 60, 12, 0xFF0000},
    BoxCase{"no lines draw nothing", {}, 100, 50, 14},
    BoxCase{"above and left of the picture", {"● Оплата интернета"}, -500, -500, 14},
    BoxCase{"the box over the top-left corner", {"● a"}, 5, 3, 14},
    BoxCase{"right of the picture", {"● Оплата интернета"}, 10000, 50, 14},
    BoxCase{"over the bottom-right corner", {"● Оплата интернета"}, 390, 195, 14}};

INSTANTIATE_TEST_SUITE_P(DrawReminderBox, ReminderBoxPixels,
                         ::testing::Combine(::testing::ValuesIn(BoxCases),
                                            ::testing::Values(24, 32)));

// A letter with combining rings stacked on each other far above it.
std::string StackedMarks() {
    std::string text = "● \u017B";
    for (int i = 0; i < 12; ++i) {
        text += "\u030A";
    }
    return text;
}

class MeasuredArea : public PainterTest,
                     public ::testing::WithParamInterface<std::tuple<BoxCase, int>> {};

// The rows and columns ReminderBoxArea gives hold every pixel the box changes; and a part of the
// picture, drawn on alone, gets the pixels the whole picture gets there, wherever its edges cut the
// box.
TEST_P(MeasuredArea, HoldsAllTheBoxChangesAndAPartDrawsAsTheWhole) {
    const auto& [c, bits] = GetParam();
    ReminderLines lines;
    for (const std::string& line : c.lines) {
        lines.AddReminderLine(line, 1000);
    }
    BoxPlacement placement;
    placement.x = c.x;
    placement.y = c.y;
    placement.boxColor = BoxColor;
    placement.font = FontOf(c.size, c.fontColor);
    placement.font.name = c.fontName;
    placement.font.italic = c.italic;
    Picture whole = PlainPicture(PictureWidth, PictureHeight, bits, White);
    DrawReminderBox(whole, lines, placement, *painter_);

    const BoxArea area = ReminderBoxArea(lines, placement, *painter_, PictureWidth, PictureHeight);
    EXPECT_GE(area.rows.top, 0);
    EXPECT_LE(area.rows.bottom, PictureHeight);
    EXPECT_GE(area.columns.left, 0);
    EXPECT_LE(area.columns.right, PictureWidth);
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            if (PixelAt(whole, x, y) != White) {
                ASSERT_TRUE(y >= area.rows.top && y < area.rows.bottom && x >= area.columns.left &&
                            x < area.columns.right)
                    << "changed at " << x << ", " << y << ", outside rows " << area.rows.top
                    << " to " << area.rows.bottom << ", columns " << area.columns.left << " to "
                    << area.columns.right;
            }
        }
    }

    struct Part {
        int left, top, right, bottom;
    };
    const int middle = (c.y + PictureHeight) / 2;
    const int center = (c.x + PictureWidth) / 2;
    const Part parts[] = {
        {0, 0, PictureWidth, PictureHeight},
        {0, 0, PictureWidth, 7},
        {0, c.y - 3, PictureWidth, c.y + 9},
        {0, middle, PictureWidth, middle + 1},
        {0, PictureHeight - 5, PictureWidth, PictureHeight},
        {0, 0, 6, PictureHeight},
        {c.x - 4, c.y - 3, c.x + 9, c.y + 9},
        {center, 0, center + 1, PictureHeight},
        {PictureWidth - 5, 0, PictureWidth, PictureHeight},
        {static_cast<int>(area.columns.left), static_cast<int>(area.rows.top),
         static_cast<int>(area.columns.right), static_cast<int>(area.rows.bottom)},
    };
    for (const Part& part : parts) {
        if (part.left < 0 || part.top < 0 || part.right > PictureWidth ||
            part.bottom > PictureHeight || part.left >= part.right || part.top >= part.bottom) {
            continue;
        }
        SCOPED_TRACE(::testing::Message() << "columns " << part.left << " to " << part.right
                                          << ", rows " << part.top << " to " << part.bottom);
        Picture drawn(part.right - part.left, part.bottom - part.top, bits,
                      {part.left, part.top, PictureWidth, PictureHeight});
        testing::Fill(drawn, White);
        DrawReminderBox(drawn, lines, placement, *painter_);
        const auto pixelBytes = static_cast<std::ptrdiff_t>(bits / 8);
        const auto rowBytes = static_cast<std::size_t>(drawn.Width() * pixelBytes);
        for (int y = part.top; y < part.bottom; ++y) {
            const std::uint8_t* inWhole = whole.Row(y) + part.left * pixelBytes;
            ASSERT_TRUE(std::equal(inWhole, inWhole + rowBytes, drawn.Row(y - part.top)))
                << "row " << y << " differs";
        }
    }
}

// Every case above, and text that reaches far beyond its cell or lies far beyond the picture.
std::vector<BoxCase> MeasuredCases() {
    std::vector<BoxCase> cases(std::begin(BoxCases), std::end(BoxCases));
    cases.push_back({"no box for lines going up, glyphs far above their cells",
                     {StackedMarks()},
                     100,
                     80,
                     -20});
    cases.push_back({"far below the picture", {"● a"}, 100, 5000, 14});
    // Slanted hooks reach beyond the line's ends: with no box, its columns are theirs alone.
    const auto italic = [](const char* what, int x, int y, int size) {
        return BoxCase{what, {"ƒff", "ƒ"}, x, y, size, DefaultColor, "DejaVu Serif", true};
    };
    cases.push_back(italic("italic overhang at both ends, no box", 150, 60, -40));
    cases.push_back(italic("italic overhang over the left edge", 2, 40, 30));
    cases.push_back(italic("italic overhang over the right edge", 355, 40, 30));
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ReminderBoxArea, MeasuredArea,
                         ::testing::Combine(::testing::ValuesIn(MeasuredCases()),
                                            ::testing::Values(24, 32)));

} // namespace
} // namespace ternak
