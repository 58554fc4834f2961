#pragma once

#include "composer/picture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ternak {

// A picture held in memory as rows from the top down. Each pixel is blue, green, red in that
// byte order, followed at 32 bits by one byte that the file keeps but readers ignore. This is
// the order the file stores, so rows are copied as they stand.
struct PixelRows {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24; // 24 or 32
    const std::uint8_t* topRow = nullptr;
    std::ptrdiff_t bytesPerLine = 0; // distance from one row's start to the next row's start
};

// The rows of a picture held in its own memory.
PixelRows RowsOf(const Picture& picture);

// The picture as an uncompressed BMP file: 54 header bytes, then the rows from the bottom up,
// each padded with zero bytes to a multiple of 4. Raises Error when the description is not
// usable or the picture is too large for the file's 32-bit size fields.
std::string EncodeBmp(const PixelRows& pixels);

// The parts of that file: the header for a picture of that size and depth, and the rows as
// pieces of their memory and of padding. Raise Error as EncodeBmp does.
std::string BmpHeader(int width, int height, int bitsPerPixel);
std::vector<std::string_view> BmpRowPieces(const PixelRows& pixels);

// Writes the picture as a BMP file, replacing the file whole or not at all; a desktop that
// watches the file never reads half a picture. It is not waited for on the disk: the next update
// makes it again. Raises FileError as WriteFileAtomically does.
void SaveBmp(const PixelRows& pixels, const std::string& path);
void SaveBmp(const Picture& picture, const std::string& path);

} // namespace ternak
