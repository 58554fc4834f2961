#include "composer/bmp_writer.h"

#include "common/errors.h"
#include "common/files.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace ternak {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelDataOffset = kFileHeaderSize + kInfoHeaderSize;
constexpr std::uint32_t kPixelsPerMetre = 100;
constexpr std::uint32_t kNoCompression = 0;

// Sizes in bytes, all checked to fit the file's 32-bit fields.
struct RowLayout {
    std::uint32_t pixelBytes; // one row's pixels as they are in memory and in the file
    std::uint32_t rowSize;    // the same padded to a multiple of 4
    std::uint32_t imageSize;  // all rows
};

std::vector<std::string> SizeTexts(int width, int height) {
    return {std::to_string(width), std::to_string(height)};
}

RowLayout CheckedLayout(int width, int height, int bitsPerPixel) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32) {
        throw Error(MessageId::BmpBitsPerPixel, {std::to_string(bitsPerPixel)});
    }
    if (width <= 0 || height <= 0) {
        throw Error(MessageId::BmpWithoutPixels, SizeTexts(width, height));
    }
    // 64-bit sums cannot overflow here: a row is at most 4 * INT_MAX bytes.
    const std::uint64_t pixelBytes = std::uint64_t(width) * (bitsPerPixel / 8);
    const std::uint64_t rowSize = (pixelBytes + 3) / 4 * 4;
    const std::uint64_t maxImageSize = std::numeric_limits<std::uint32_t>::max() - kPixelDataOffset;
    if (rowSize > maxImageSize / std::uint64_t(height)) {
        throw Error(MessageId::TooLargeForBmp, SizeTexts(width, height));
    }
    return {std::uint32_t(pixelBytes), std::uint32_t(rowSize),
            std::uint32_t(rowSize * std::uint64_t(height))};
}

RowLayout CheckedLayout(const PixelRows& pixels) {
    const RowLayout layout = CheckedLayout(pixels.width, pixels.height, pixels.bitsPerPixel);
    if (pixels.topRow == nullptr || pixels.bytesPerLine < 0 ||
        std::uint64_t(pixels.bytesPerLine) < layout.pixelBytes) {
        throw Error(MessageId::PixelRowsMismatch, SizeTexts(pixels.width, pixels.height));
    }
    return layout;
}

// BMP fields are little-endian whatever the machine.
void Put16(char* at, std::uint32_t value) {
    at[0] = char(value & 0xFF);
    at[1] = char((value >> 8) & 0xFF);
}

void Put32(char* at, std::uint32_t value) {
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
}

std::string Headers(int width, int height, int bitsPerPixel, const RowLayout& layout) {
    std::string header(kPixelDataOffset, '\0');
    char* at = header.data();
    at[0] = 'B';
    at[1] = 'M';
    Put32(at + 2, kPixelDataOffset + layout.imageSize);
    // Bytes 6 to 9 are the two reserved words, left 0.
    Put32(at + 10, kPixelDataOffset);
    Put32(at + 14, kInfoHeaderSize);
    Put32(at + 18, std::uint32_t(width));
    Put32(at + 22, std::uint32_t(height)); // positive: rows stored bottom-up
    Put16(at + 26, 1);                     // planes
    Put16(at + 28, std::uint32_t(bitsPerPixel));
    Put32(at + 30, kNoCompression);
    Put32(at + 34, layout.imageSize);
    Put32(at + 38, kPixelsPerMetre);
    Put32(at + 42, kPixelsPerMetre);
    // Bytes 46 to 53 are the colour counts, 0 as there is no colour table.
    return header;
}

// The rows as the file stores them, from the bottom up, each followed by its padding.
void AppendRowPieces(const PixelRows& pixels, const RowLayout& layout,
                     std::vector<std::string_view>& pieces) {
    static constexpr char Zeros[4] = {};
    const std::string_view padding(Zeros, layout.rowSize - layout.pixelBytes);
    pieces.reserve(pieces.size() + 2 * std::size_t(pixels.height));
    for (int row = pixels.height - 1; row >= 0; --row) {
        const std::uint8_t* source = pixels.topRow + row * pixels.bytesPerLine;
        pieces.emplace_back(reinterpret_cast<const char*>(source), layout.pixelBytes);
        if (!padding.empty()) {
            pieces.push_back(padding);
        }
    }
}

// The file as pieces: the headers, then the rows. The rows are not copied: writing a picture of a
// hundred megabytes needs no second buffer of that size.
class BmpPieces {
public:
    explicit BmpPieces(const PixelRows& pixels)
        : layout_(CheckedLayout(pixels)),
          header_(Headers(pixels.width, pixels.height, pixels.bitsPerPixel, layout_)) {
        pieces_.push_back(header_);
        AppendRowPieces(pixels, layout_, pieces_);
    }

    const std::vector<std::string_view>& Pieces() const { return pieces_; }
    std::size_t FileSize() const { return kPixelDataOffset + std::size_t(layout_.imageSize); }

private:
    RowLayout layout_;
    std::string header_;
    std::vector<std::string_view> pieces_;
};

} // namespace

std::string EncodeBmp(const PixelRows& pixels) {
    const BmpPieces bmp(pixels);
    std::string file;
    file.reserve(bmp.FileSize());
    for (std::string_view piece : bmp.Pieces()) {
        file.append(piece);
    }
    return file;
}

std::string BmpHeader(int width, int height, int bitsPerPixel) {
    return Headers(width, height, bitsPerPixel, CheckedLayout(width, height, bitsPerPixel));
}

std::vector<std::string_view> BmpRowPieces(const PixelRows& pixels) {
    std::vector<std::string_view> pieces;
    AppendRowPieces(pixels, CheckedLayout(pixels), pieces);
    return pieces;
}

void SaveBmp(const PixelRows& pixels, const std::string& path) {
    const BmpPieces bmp(pixels);
    WriteFileAtomically(path, bmp.Pieces(), Durability::ReplaceOnly);
}

PixelRows RowsOf(const Picture& picture) {
    return {picture.Width(), picture.Height(), picture.BitsPerPixel(), picture.Row(0),
            picture.Stride()};
}

void SaveBmp(const Picture& picture, const std::string& path) {
    SaveBmp(RowsOf(picture), path);
}

} // namespace ternak
