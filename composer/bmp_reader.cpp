#include "composer/bmp_reader.h"

#include "common/errors.h"
#include "common/file_reader.h"
#include "composer/picture.h"

#include <array>
#include <cstdint>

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

struct BmpLayout {
    std::uint32_t dataOffset;
    int width;
    int height;
    bool bottomUp;
    int bitsPerPixel;
    std::int64_t rowBytes; // padded to a multiple of 4, as a Picture's rows are too
};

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

} // namespace

std::optional<Picture> ReadUncompressedBmp(const std::string& path) {
    const FileReader file(path);
    std::array<char, HeadersSize> headers{};
    if (!file.ReadAt(0, headers.data(), headers.size())) {
        return std::nullopt;
    }
    const std::optional<BmpLayout> layout = SimpleLayout(headers);
    if (!layout) {
        return std::nullopt;
    }
    // Checked before anything is allocated, so a header that claims a huge picture fails here.
    const auto fileSize = static_cast<std::int64_t>(file.Size());
    const auto incomplete = [&] { return Error(Quoted(path) + " is not a complete BMP picture"); };
    if (fileSize < layout->dataOffset ||
        (fileSize - layout->dataOffset) / layout->rowBytes < layout->height) {
        throw incomplete();
    }

    std::optional<Picture> picture;
    try {
        picture.emplace(layout->width, layout->height, layout->bitsPerPixel);
    } catch (const Error&) {
        throw Error(Quoted(path) + " is too large a picture");
    }
    for (int y = 0; y < layout->height; ++y) {
        const int line = layout->bottomUp ? layout->height - 1 - y : y;
        const auto offset = layout->dataOffset + static_cast<std::uint64_t>(y) * layout->rowBytes;
        if (!file.ReadAt(offset, reinterpret_cast<char*>(picture->Row(line)),
                         static_cast<std::size_t>(layout->rowBytes))) {
            throw incomplete();
        }
    }
    if (layout->bitsPerPixel == 32) {
        // The fourth byte of a BMP pixel means nothing; it is made opaque, as toolkits that draw
        // on 32-bit rows take it, and the picture is written back with it so.
        for (int y = 0; y < layout->height; ++y) {
            std::uint8_t* line = picture->Row(y);
            for (int x = 0; x < layout->width; ++x) {
                line[4 * x + 3] = 0xFF;
            }
        }
    }
    return picture;
}

} // namespace ternak
