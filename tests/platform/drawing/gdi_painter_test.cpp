/*
 * Checks how GdiPainter measures and draws text on small pictures in memory. Both tests start from
 * white pictures, open a canvas with a font and a resolution, and compare TextWidth results or the
 * bytes that Text leaves behind. Expected widths come from another measurement, by the same
 * painter or by GDI itself, because installed fonts differ between machines.
 */
#include "platform/drawing/gdi_painter.h"

#include <cstdint>
#include <cstring>

#include <windows.h>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

constexpr Color White = 0xFFFFFF;

// A white picture.
Picture Filled(int width, int height, int bitsPerPixel) {
    Picture picture(width, height, bitsPerPixel);
    for (int y = 0; y < height; ++y) {
        // The whole stride is set, padding included, so that a byte-wise comparison of two
        // pictures finds only what was drawn.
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
    // All three channels must be below 100: 0x636363 is dark, 0x646464 is not, nor is a pure blue.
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
    // The painter is a temporary that is gone on return, so the canvas has to work without it.
    return GdiPainter().OpenCanvas(picture, font, 96);
}

// Size in points at the given resolution, bold, italic and the face all reach the drawing.
TEST(GdiPainter, FontFollowsSizeResolutionAndStyle) {
    Picture picture = Filled(10, 10, 24);
    const std::string text = "Напоминание о встрече";
    const auto widthWith = [&](const TextFont& font, double dotsPerInch) {
        return GdiPainter().OpenCanvas(picture, font, dotsPerInch)->TextWidth(text);
    };
    const int base = widthWith(FontOfSize(12), 96);
    // Also keeps the tolerance of base / 10 at 5 pixels or more, room for glyph widths being
    // rounded at each size.
    ASSERT_GT(base, 50);
    EXPECT_NEAR(widthWith(FontOfSize(24), 96), 2 * base, base / 10);
    EXPECT_NEAR(widthWith(FontOfSize(12), 192), 2 * base, base / 10);
    EXPECT_NEAR(widthWith(FontOfSize(-16), 96), base, base / 10); // 12 points are 16 pixels
    TextFont bold = FontOfSize(12);
    bold.bold = true;
    EXPECT_GT(widthWith(bold, 96), base);

    const auto darkWith = [&](const TextFont& font) {
        Picture lines = Filled(400, 40, 24);
        // Picture and colour are both white, so the dark pixels counted are ones that Text itself
        // darkened.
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
    // The context gets its first font back before it is deleted.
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

} // namespace
} // namespace ternak::platform
