/*
 * Decodes BMP pictures with a palette, run-length coding, 16-bit pixels or bit masks, and 24-bit
 * ones, into 24-bit blue, green, red rows. ReadLayout turns the header into one Layout and refuses
 * kinds that KnownKind does not list; the row readers then rely on it without checking again.
 * Plain rows are located by arithmetic and read one at a time, while run-length data is walked
 * from start to end. Reads go through Bytes, which gives zero past the end, so a wrong offset
 * cannot leave the buffer.
 */
#include "platform/drawing/decoded_picture.h"
#include "platform/drawing/format_decoders.h"

#include <array>
#include <bit>
#include <cstdint>

namespace ternak::platform {
namespace {

constexpr std::uint32_t Uncompressed = 0;
constexpr std::uint32_t Rle8 = 1;
constexpr std::uint32_t Rle4 = 2;
constexpr std::uint32_t BitFields = 3;
constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t CoreHeaderSize = 12; // OS/2's: 16-bit sizes, 3-byte palette entries

// Little-endian numbers of the file; zero beyond its end, which the size checks refuse anyway.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

    std::size_t Size() const { return bytes_.size(); }
    // Offsets are 64-bit, so sums of 32-bit header fields do not wrap round to a place inside the
    // file before this comparison.
    std::uint8_t At(std::uint64_t at) const {
        return at < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at]) : 0;
    }
    std::uint32_t U16(std::uint64_t at) const { return At(at) | std::uint32_t{At(at + 1)} << 8; }
    std::uint32_t U32(std::uint64_t at) const { return U16(at) | U16(at + 2) << 16; }

private:
    std::string_view bytes_;
};

// Where a pixel value of 16 or 32 bits keeps one colour, and that colour as 8 bits.
class Channel {
public:
    // A zero mask is kept apart because countr_zero would give 32 for it, and shifting a 32-bit
    // value that far is undefined.
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)),
          largest_(mask == 0 ? 0 : mask >> shift_) {}

    std::uint8_t Of(std::uint32_t value) const {
        if (largest_ == 0) {
            return 0;
        }
        const std::uint64_t level = (value & mask_) >> shift_;
        // Scales to 0..255, rounding to nearest. With mask 0x7C00 the shift is 10 and the largest
        // level 31, so 0x4000 is level 16 and gives (16 * 255 + 15) / 31 = 132. The 64-bit level
        // keeps the product from overflowing under a wide mask.
        return static_cast<std::uint8_t>((level * 255 + largest_ / 2) / largest_);
    }

private:
    std::uint32_t mask_;
    int shift_;
    std::uint64_t largest_;
};

// What the header says of the picture.
struct Layout {
    std::int64_t width = 0;
    // Wider than the file's 32 bits, so that the lowest negative height can be negated in
    // ReadLayout.
    std::int64_t height = 0;
    bool topDown = false;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = Uncompressed;
    std::uint64_t dataOffset = 0;
    std::uint64_t paletteOffset = 0;
    std::uint32_t paletteEntrySize = 4;
    // A zero in the file stands for a full palette; ReadLayout puts the real count here for 8 bits
    // per pixel and fewer.
    std::uint32_t colours = 0;
    std::array<std::uint32_t, 3> masks{}; // red, green, blue
};

class BmpReader {
public:
    BmpReader(std::string_view bytes, const std::string& path) : bytes_(bytes), path_(path) {}

    Picture Read() {
        ReadLayout();
        CheckDecodedSize(layout_.width, layout_.height, path_);
        // The length of coded data does not follow from the size, so ReadRunLengths finds out only
        // on the way whether the file is complete.
        if (layout_.compression == Rle8 || layout_.compression == Rle4) {
            Picture picture = DecodedPicture(layout_.width, layout_.height, path_);
            ReadRunLengths(picture);
            return picture;
        }
        // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 =
        // 16 bytes. The width is known to be positive here, so the division below is not by zero.
        const std::uint64_t rowBytes =
            (static_cast<std::uint64_t>(layout_.width) * layout_.bitsPerPixel + 31) / 32 * 4;
        // Checked before anything is allocated: a header may claim far more than the file holds.
        if (layout_.dataOffset > bytes_.Size() || (bytes_.Size() - layout_.dataOffset) / rowBytes <
                                                      static_cast<std::uint64_t>(layout_.height)) {
            throw UnreadableData(path_);
        }
        Picture picture = DecodedPicture(layout_.width, layout_.height, path_);
        for (int y = 0; y < picture.Height(); ++y) {
            // Unless the file is top-down its first row is the lowest: with 3 rows, row 0 of the
            // picture is stored row 2.
            const std::uint64_t stored = layout_.topDown ? y : picture.Height() - 1 - y;
            ReadRow(layout_.dataOffset + stored * rowBytes, picture.Row(y));
        }
        return picture;
    }

private:
    void ReadLayout() {
        // The two letters "BM" read as a little-endian number. Only the shortest header is sure to
        // be there after this; fields of a longer one may still read as zero.
        if (bytes_.Size() < FileHeaderSize + CoreHeaderSize || bytes_.U16(0) != 0x4D42) {
            throw UnreadableData(path_);
        }
        layout_.dataOffset = bytes_.U32(10);
        const std::uint32_t headerSize = bytes_.U32(14);
        std::uint32_t planes = 0;
        if (headerSize == CoreHeaderSize) {
            layout_.width = bytes_.U16(18);
            layout_.height = bytes_.U16(20);
            planes = bytes_.U16(22);
            layout_.bitsPerPixel = bytes_.U16(24);
            layout_.paletteEntrySize = 3;
        } else if (headerSize >= 40) {
            // Sizes are signed here: a negative height means the top row comes first. A negative
            // width is left for CheckDecodedSize to refuse.
            layout_.width = static_cast<std::int32_t>(bytes_.U32(18));
            layout_.height = static_cast<std::int32_t>(bytes_.U32(22));
            planes = bytes_.U16(26);
            layout_.bitsPerPixel = bytes_.U16(28);
            layout_.compression = bytes_.U32(30);
            layout_.colours = bytes_.U32(46);
        } else {
            throw UnreadableData(path_);
        }
        layout_.paletteOffset = FileHeaderSize + headerSize;
        if (layout_.compression == BitFields) {
            // The masks follow a 40-byte header; a longer one holds them itself.
            const std::uint64_t at = FileHeaderSize + 40;
            layout_.masks = {bytes_.U32(at), bytes_.U32(at + 4), bytes_.U32(at + 8)};
            if (headerSize == 40) {
                layout_.paletteOffset += 12;
            }
        } else if (layout_.bitsPerPixel == 16) {
            // Without masks in the file, 16 bits hold five each of red, green and blue, and the
            // top bit is unused.
            layout_.masks = {0x7C00, 0x03E0, 0x001F};
        }
        layout_.topDown = layout_.height < 0;
        layout_.height = layout_.topDown ? -layout_.height : layout_.height;
        if (planes != 1 || !KnownKind()) {
            throw UnreadableData(path_);
        }
        if (layout_.bitsPerPixel <= 8) {
            // With 4 bits at most 16 colours make sense, which take 64 bytes, or 48 with 3-byte
            // entries. Checking the whole palette now means PutIndex reads entries that are really
            // in the file.
            const std::uint32_t most = 1u << layout_.bitsPerPixel;
            layout_.colours = layout_.colours == 0 ? most : layout_.colours;
            if (layout_.colours > most ||
                layout_.paletteOffset + std::uint64_t{layout_.colours} * layout_.paletteEntrySize >
                    bytes_.Size()) {
                throw UnreadableData(path_);
            }
        }
    }

    bool KnownKind() const {
        switch (layout_.compression) {
        // 24 bits come here with OS/2's header only; the composer reads the others, as it reads
        // uncompressed 32 bits.
        case Uncompressed:
            return layout_.bitsPerPixel == 1 || layout_.bitsPerPixel == 4 ||
                   layout_.bitsPerPixel == 8 || layout_.bitsPerPixel == 16 ||
                   layout_.bitsPerPixel == 24;
        case Rle8:
            // Top-down is refused for both codings because ReadRunLengths starts at the bottom row
            // and moves up.
            return layout_.bitsPerPixel == 8 && !layout_.topDown;
        case Rle4:
            return layout_.bitsPerPixel == 4 && !layout_.topDown;
        case BitFields:
            return layout_.bitsPerPixel == 16 || layout_.bitsPerPixel == 32;
        default:
            return false;
        }
    }

    // Palette entries are blue, green, red (and a byte that means nothing).
    void PutIndex(std::uint32_t index, std::uint8_t* pixel) const {
        // Leaving the pixel alone gives black only because DecodedPicture hands out black rows.
        if (index >= layout_.colours) {
            return; // black
        }
        const std::uint64_t at =
            layout_.paletteOffset + std::uint64_t{index} * layout_.paletteEntrySize;
        pixel[0] = bytes_.At(at);
        pixel[1] = bytes_.At(at + 1);
        pixel[2] = bytes_.At(at + 2);
    }

    void ReadRow(std::uint64_t at, std::uint8_t* row) const {
        const auto bits = layout_.bitsPerPixel;
        const std::array<Channel, 3> channels{Channel(layout_.masks[0]), Channel(layout_.masks[1]),
                                              Channel(layout_.masks[2])};
        for (std::int64_t x = 0; x < layout_.width; ++x) {
            std::uint8_t* pixel = row + 3 * x;
            if (bits <= 8) {
                const std::uint64_t bit = static_cast<std::uint64_t>(x) * bits;
                const std::uint32_t byte = bytes_.At(at + bit / 8);
                // The leftmost pixel sits in the highest bits. With 4 bits, x = 2 starts at bit 8
                // and takes byte 1 shifted by 4; x = 3 starts at bit 12 and takes the same byte
                // shifted by 0.
                PutIndex((byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1), pixel);
            } else if (bits == 24) {
                pixel[0] = bytes_.At(at + 3 * x);
                pixel[1] = bytes_.At(at + 3 * x + 1);
                pixel[2] = bytes_.At(at + 3 * x + 2);
            } else {
                const std::uint32_t value =
                    bits == 16 ? bytes_.U16(at + 2 * x) : bytes_.U32(at + 4 * x);
                // The masks are in the order red, green, blue, and the picture's bytes run the
                // other way.
                pixel[0] = channels[2].Of(value);
                pixel[1] = channels[1].Of(value);
                pixel[2] = channels[0].Of(value);
            }
        }
    }

    // Run-length coded rows, from the bottom up; pixels the codes skip stay black. A file that
    // ends before its end mark is incomplete.
    void ReadRunLengths(Picture& picture) const {
        const bool four = layout_.compression == Rle4;
        std::uint64_t at = layout_.dataOffset;
        std::int64_t x = 0;
        std::int64_t y = picture.Height() - 1;
        const auto put = [&](std::uint32_t index) {
            // A run past the right edge is dropped rather than carried into the next row; x goes
            // on counting until a code ends the row.
            if (x < picture.Width() && y >= 0) {
                PutIndex(index, picture.Row(static_cast<int>(y)) + 3 * x);
            }
            ++x;
        };
        while (at + 2 <= bytes_.Size()) {
            const std::uint32_t count = bytes_.At(at);
            const std::uint32_t value = bytes_.At(at + 1);
            at += 2;
            if (count > 0) {
                for (std::uint32_t i = 0; i < count; ++i) {
                    // In the 4-bit coding a run alternates between two colours: count 5 with value
                    // 0x12 gives 1, 2, 1, 2, 1.
                    put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
                }
            } else if (value == 0) { // end of the row
                x = 0;
                --y;
            } else if (value == 1) { // end of the picture
                return;
            } else if (value == 2) { // a move right and up
                x += bytes_.At(at);
                y -= bytes_.At(at + 1);
                at += 2;
            } else { // `value` pixels as they stand, padded to a multiple of 2 bytes
                // Five 4-bit pixels fill 3 bytes and are followed by one of padding, so the next
                // code is 4 bytes on. If the file ends inside them, the missing bytes read as
                // index 0 and the loop then ends in the error below.
                const std::uint64_t stored = four ? (value + 1) / 2 : value;
                for (std::uint32_t i = 0; i < value; ++i) {
                    const std::uint32_t byte = bytes_.At(at + (four ? i / 2 : i));
                    put(four ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte);
                }
                at += (stored + 1) / 2 * 2;
            }
            // Once the top row is ended the picture is whole, so a missing end mark after it is no
            // error.
            if (y < 0) {
                return; // every row written
            }
        }
        throw UnreadableData(path_);
    }

    Bytes bytes_;
    const std::string& path_;
    Layout layout_;
};

} // namespace

Picture DecodeBmp(std::string_view bytes, const std::string& path) {
    return BmpReader(bytes, path).Read();
}

} // namespace ternak::platform
