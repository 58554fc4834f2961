#include "platform/drawing/gdi_painter.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

constexpr Color White = 0xFFFFFF;
constexpr Color Black = 0x000000;
constexpr Color Green = 0x00FF00;

// A white picture.
Picture Filled(int width, int height, int bitsPerPixel) {
    Picture picture(width, height, bitsPerPixel);
    for (int y = 0; y < height; ++y) {
        std::memset(picture.Row(y), 0xFF, static_cast<std::size_t>(picture.Stride()));
    }
    return picture;
}

// A pixel in the stored colour order.
Color PixelAt(const Picture& picture, int x, int y) {
    const std::uint8_t* pixel = picture.Row(y) + x * (picture.BitsPerPixel() / 8);
    return pixel[0] << 16 | pixel[1] << 8 | pixel[2];
}

bool IsDark(Color pixel) {
    return (pixel & 0xFF) < 100 && (pixel >> 8 & 0xFF) < 100 && (pixel >> 16 & 0xFF) < 100;
}

int DarkPixels(const Picture& picture) {
    int dark = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            dark += IsDark(PixelAt(picture, x, y));
        }
    }
    return dark;
}

TextFont FontOfSize(int size) {
    TextFont font;
    font.size = size;
    return font;
}

std::unique_ptr<Canvas> Open(Picture& picture, const TextFont& font = FontOfSize(14)) {
    return GdiPainter().OpenCanvas(picture, font, 96);
}

// Coordinates far beyond what GDI takes still draw the part that falls inside the picture.
TEST(GdiPainter, RectangleFarBeyondThePictureFillsWhatItCovers) {
    Picture picture = Filled(30, 20, 24);
    Open(picture)->Rectangle(INT_MIN / 2, -1'000'000'000, 1'000'000'000, INT_MAX / 2, Green);
    EXPECT_EQ(PixelAt(picture, 0, 0), Green);
    EXPECT_EQ(PixelAt(picture, 29, 19), Green);

    Picture edges = Filled(30, 20, 24);
    Open(edges)->Rectangle(-5'000'000, 10, 25, 300'000'000, Green);
    EXPECT_EQ(PixelAt(edges, 0, 10), Black);
    EXPECT_EQ(PixelAt(edges, 24, 15), Black);
    EXPECT_EQ(PixelAt(edges, 23, 19), Green);
    EXPECT_EQ(PixelAt(edges, 25, 15), White);
    EXPECT_EQ(PixelAt(edges, 10, 9), White);
}

// Texts whose cell reaches beyond the ends of an int, and so far beyond what GDI takes.
TEST(GdiPainter, TextAtTheEndsOfTheCoordinatesDrawsNothing) {
    Picture picture = Filled(40, 30, 32);
    {
        const std::unique_ptr<Canvas> canvas = Open(picture);
        canvas->Text(INT_MAX, INT_MAX, "Шум", Green);
        canvas->Text(INT_MIN, INT_MIN, "Шум", Green);
        canvas->Text(INT_MIN, 5, "Шум", Green);
        canvas->Text(INT_MAX - 5, 5, "Шум", Green);
        canvas->Text(0, -1'000'000'000, "Шум", Green);
    }
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(PixelAt(picture, x, y), White) << x << ", " << y;
        }
    }
}

// Slanted and hooked glyphs reach out of their cell to both sides; what they draw there is kept.
TEST(GdiPainter, GlyphsReachingBeyondTheirCellAreKept) {
    TextFont font = FontOfSize(48);
    font.name = "DejaVu Serif";
    font.italic = true;
    Picture picture = Filled(300, 150, 24);
    int width = 0;
    {
        const std::unique_ptr<Canvas> canvas = Open(picture, font);
        width = canvas->TextWidth("ƒff");
        canvas->Text(100, 30, "ƒff", White);
    }
    int left = 0;
    int right = 0;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (IsDark(PixelAt(picture, x, y))) {
                left += x < 100;
                right += x >= 100 + width;
            }
        }
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

// Size in points at the given resolution, bold, italic and the face all reach the drawing.
TEST(GdiPainter, FontFollowsSizeResolutionAndStyle) {
    Picture picture = Filled(10, 10, 24);
    const std::string text = "Напоминание о встрече";
    const auto widthWith = [&](const TextFont& font, double dotsPerInch) {
        return GdiPainter().OpenCanvas(picture, font, dotsPerInch)->TextWidth(text);
    };
    const int base = widthWith(FontOfSize(12), 96);
    ASSERT_GT(base, 50);
    EXPECT_NEAR(widthWith(FontOfSize(24), 96), 2 * base, base / 10);
    EXPECT_NEAR(widthWith(FontOfSize(12), 192), 2 * base, base / 10);
    EXPECT_NEAR(widthWith(FontOfSize(-16), 96), base, base / 10); // 12 points are 16 pixels
    TextFont bold = FontOfSize(12);
    bold.bold = true;
    EXPECT_GT(widthWith(bold, 96), base);

    const auto darkWith = [&](const TextFont& font) {
        Picture lines = Filled(400, 40, 24);
        GdiPainter().OpenCanvas(lines, font, 96)->Text(2, 2, text, White);
        return DarkPixels(lines);
    };
    const int regular = darkWith(FontOfSize(12));
    EXPECT_GT(darkWith(bold), regular);
    TextFont italic = FontOfSize(12);
    italic.italic = true;
    Picture upright = Filled(400, 40, 24);
    Picture slanted = Filled(400, 40, 24);
    GdiPainter().OpenCanvas(upright, FontOfSize(12), 96)->Text(2, 2, text, White);
    GdiPainter().OpenCanvas(slanted, italic, 96)->Text(2, 2, text, White);
    EXPECT_NE(std::memcmp(upright.Row(0), slanted.Row(0), upright.Stride() * 40), 0);
}

// "default" and size 0 give the system's default GUI font as it stands.
TEST(GdiPainter, DefaultFontIsTheSystemsGuiFont) {
    const std::wstring wide = L"Напоминание о встрече";
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE expected{};
    GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &expected);
    SelectObject(dc, previous);
    DeleteDC(dc);

    Picture picture = Filled(10, 10, 24);
    const int width = Open(picture, TextFont{})->TextWidth("Напоминание о встрече");
    EXPECT_GT(width, 0);
    EXPECT_EQ(width, expected.cx);
    TextFont named;
    named.name = "a face no system has";
    EXPECT_GT(Open(picture, named)->TextWidth("Напоминание"), 0);
}

TEST(GdiPainter, TrailingBlankCountsInTheWidth) {
    Picture picture = Filled(10, 10, 24);
    const std::unique_ptr<Canvas> canvas = Open(picture);
    EXPECT_EQ(canvas->TextWidth(""), 0);
    EXPECT_GT(canvas->TextWidth("● a "), canvas->TextWidth("● a"));
}

// Drawings of different sizes on a picture of distinct pixels: each lands, and every byte that none
// of them covers keeps its value, row padding included.
TEST(GdiPainter, DrawingsKeepEveryPixelTheyDoNotCover) {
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
            const std::unique_ptr<Canvas> canvas = Open(picture);
            for (const Box& box : boxes) {
                canvas->Rectangle(box.x1, box.y1, box.x2, box.y2, Green);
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
            EXPECT_EQ(PixelAt(picture, box.x1 + 1, box.y2 - 2), Green) << box.y1;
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

} // namespace
} // namespace ternak::platform
