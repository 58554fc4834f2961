#pragma once

#include "composer/picture.h"
#include "settings/color.h"

#include <cstdint>

namespace ternak::testing {

// A pixel's colour as 0xRRGGBB, at either depth.
inline std::uint32_t PixelAt(const Picture& picture, int x, int y) {
    const std::uint8_t* pixel = picture.Row(y) + x * (picture.BitsPerPixel() / 8);
    return std::uint32_t(pixel[2]) << 16 | std::uint32_t(pixel[1]) << 8 | pixel[0];
}

// A stored colour, 0x00BBGGRR, as 0xRRGGBB.
inline std::uint32_t Rgb(Color color) {
    const auto value = static_cast<std::uint32_t>(color);
    return (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
}

// Paints every pixel one colour (0xRRGGBB); at 32 bits the fourth bytes are 0xFF, as the BMP
// reader leaves them.
inline void Fill(Picture& picture, std::uint32_t rgb) {
    const int bytes = picture.BitsPerPixel() / 8;
    for (int y = 0; y < picture.Height(); ++y) {
        std::uint8_t* row = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x) {
            std::uint8_t* pixel = row + x * bytes;
            pixel[0] = std::uint8_t(rgb);
            pixel[1] = std::uint8_t(rgb >> 8);
            pixel[2] = std::uint8_t(rgb >> 16);
            if (bytes == 4) {
                pixel[3] = 0xFF;
            }
        }
    }
}

// A picture of one colour.
inline Picture PlainPicture(int width, int height, int bitsPerPixel, std::uint32_t rgb) {
    Picture picture(width, height, bitsPerPixel);
    Fill(picture, rgb);
    return picture;
}

// Same size, depth and bytes of every pixel (the padding after a row's pixels aside).
inline bool SamePixels(const Picture& a, const Picture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() ||
        a.BitsPerPixel() != b.BitsPerPixel()) {
        return false;
    }
    const int rowBytes = a.Width() * (a.BitsPerPixel() / 8);
    for (int y = 0; y < a.Height(); ++y) {
        for (int i = 0; i < rowBytes; ++i) {
            if (a.Row(y)[i] != b.Row(y)[i]) {
                return false;
            }
        }
    }
    return true;
}

} // namespace ternak::testing
