#include "composer/bmp_reader.h"

#include "common/errors.h"
#include "common/file_reader.h"
#include "composer/picture.h"

#include <array>
#include <cstdint>
#include <utility>

namespace ternak {
namespace {

constexpr std::size_t HeadersSize = 54; // the file header and the smallest info header
constexpr std::uint32_t UncompressedRgb = 0;

std::uint32_t ReadU32(const std::array<char, HeadersSize>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::uint16_t ReadU16(const std::array<char, HeadersSize>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::optional<BmpLayout> SimpleLayout(const std::array<char, HeadersSize>& bytes) {
    if (bytes[0] != 'B' || bytes[1] != 'M' || ReadU32(bytes, 14) < 40) {
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(ReadU32(bytes, 18));
    const auto height = static_cast<std::int32_t>(ReadU32(bytes, 22));
    const std::uint16_t bits = ReadU16(bytes, 28);
    if (ReadU16(bytes, 26) != 1 || ReadU32(bytes, 30) != UncompressedRgb ||
        (bits != 24 && bits != 32) || width <= 0 || height == 0 || height == INT32_MIN) {
        return std::nullopt;
    }
    // Rows run bottom-up unless the height is negative.
    return BmpLayout{ReadU32(bytes, 10), width, height > 0 ? height : -height,
                     height > 0,         bits,  (std::int64_t{width} * bits + 31) / 32 * 4};
}

Error Incomplete(const FileReader& file) {
    return Error(MessageId::IncompleteBmp, {file.Path()});
}

} // namespace

std::optional<BmpLayout> ReadBmpLayout(const FileReader& file) {
    std::array<char, HeadersSize> headers{};
    if (!file.ReadAt(0, headers.data(), headers.size())) {
        return std::nullopt;
    }
    const std::optional<BmpLayout> layout = SimpleLayout(headers);
    // Checked before anything is allocated, so a header that claims a huge picture fails here.
    const auto fileSize = static_cast<std::int64_t>(file.Size());
    if (layout && (fileSize < layout->dataOffset ||
                   (fileSize - layout->dataOffset) / layout->rowBytes < layout->height)) {
        throw Incomplete(file);
    }
    return layout;
}

Picture ReadBmpRows(const FileReader& file, const BmpLayout& layout, int first, int count) {
    return ReadBmpPart(file, layout, 0, layout.width, first, count);
}

Picture ReadBmpPart(const FileReader& file, const BmpLayout& layout, int firstColumn, int columns,
                    int firstRow, int rows) {
    std::optional<Picture> picture;
    try {
        picture.emplace(columns, rows, layout.bitsPerPixel,
                        Picture::Placement{firstColumn, firstRow, layout.width, layout.height});
    } catch (const Error&) {
        throw Error(MessageId::PictureTooLarge, {file.Path()});
    }
    const int pixelBytes = layout.bitsPerPixel / 8;
    // The pixels alone: a row's padding is never drawn on, and the writer pads with zeros.
    const auto readBytes = static_cast<std::size_t>(std::int64_t{columns} * pixelBytes);
    for (int y = 0; y < rows; ++y) {
        const int row = firstRow + y;
        const int stored = layout.bottomUp ? layout.height - 1 - row : row;
        const auto offset = layout.dataOffset +
                            static_cast<std::uint64_t>(stored) * layout.rowBytes +
                            static_cast<std::uint64_t>(firstColumn) * pixelBytes;
        if (!file.ReadAt(offset, reinterpret_cast<char*>(picture->Row(y)), readBytes)) {
            throw Incomplete(file);
        }
    }
    if (layout.bitsPerPixel == 32) {
        // The fourth byte of a BMP pixel means nothing; it is made opaque, as toolkits that draw
        // on 32-bit rows take it, and the picture is written back with it so.
        for (int y = 0; y < rows; ++y) {
            std::uint8_t* line = picture->Row(y);
            for (int x = 0; x < columns; ++x) {
                line[4 * x + 3] = 0xFF;
            }
        }
    }
    return *std::move(picture);
}

} // namespace ternak
