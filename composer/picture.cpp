/*
 * Allocates, moves and frees the pixel buffer behind a whole picture or a part of one. The two
 * shorter constructors delegate to the one taking a Placement, which checks size, rows and columns
 * before it asks for memory and fills the members only once the buffer exists. A constructor that
 * throws therefore leaves nothing to free. After that the buffer has one owner at a time: moving
 * hands it over and empties the source, and Release gives it back.
 */
#include "composer/picture.h"

#include "common/errors.h"
#include "common/large_buffer.h"

#include <cstdint>
#include <string>
#include <utility>

namespace ternak {
namespace {

std::vector<std::string> SizeTexts(int width, int height, int bitsPerPixel) {
    return {std::to_string(width), std::to_string(height), std::to_string(bitsPerPixel)};
}

// Whether `count` rows or columns from `first` on reach outside the `full` ones of the picture.
bool Outside(int first, int count, int full) {
    // Subtracting in 64 bits avoids the overflow that first + count could have in an int. With 100
    // rows in full, 20 rows from 90 on are outside, since 100 − 90 = 10 is less than 20.
    return first < 0 || std::int64_t{full} - first < count;
}

// The first and last of them, and how many the picture has.
std::vector<std::string> PartTexts(int first, int count, int full) {
    return {std::to_string(first), std::to_string(std::int64_t{first} + count - 1),
            std::to_string(full)};
}

// Any int width and height times four bytes then fits a size.
static_assert(sizeof(std::size_t) >= 8, "pictures need a 64-bit address space");

} // namespace

Picture::Picture(int width, int height, int bitsPerPixel)
    : Picture(width, height, bitsPerPixel, 0, height) {}

Picture::Picture(int width, int height, int bitsPerPixel, int firstRow, int fullHeight)
    : Picture(width, height, bitsPerPixel, {0, firstRow, width, fullHeight}) {}

Picture::Picture(int width, int height, int bitsPerPixel, Placement whole) {
    // Comes first because the size computation below converts width and height to unsigned types,
    // where a negative number would turn into a huge one.
    if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) {
        throw Error(MessageId::ImpossiblePicture, SizeTexts(width, height, bitsPerPixel));
    }
    if (Outside(whole.firstRow, height, whole.fullHeight)) {
        throw Error(MessageId::NoBandOfPicture,
                    PartTexts(whole.firstRow, height, whole.fullHeight));
    }
    if (Outside(whole.firstColumn, width, whole.fullWidth)) {
        throw Error(MessageId::NoColumnsOfPicture,
                    PartTexts(whole.firstColumn, width, whole.fullWidth));
    }
    // Rounds the row's bits up to whole 32-bit units, then counts 4 bytes for each. Five pixels of
    // 24 bits are 120 bits: (120 + 31) / 32 = 4 units, so 16 bytes, of which 15 hold pixels.
    const std::uint64_t stride = (std::uint64_t(width) * std::uint64_t(bitsPerPixel) + 31) / 32 * 4;
    const std::size_t size = std::size_t(stride) * std::size_t(height);
    void* bytes = AllocateLargeBuffer(size);
    if (bytes == nullptr) {
        throw Error(MessageId::NoMemoryForPicture, SizeTexts(width, height, bitsPerPixel));
    }
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    firstColumn_ = whole.firstColumn;
    firstRow_ = whole.firstRow;
    fullWidth_ = whole.fullWidth;
    fullHeight_ = whole.fullHeight;
    stride_ = std::ptrdiff_t(stride);
    bytes_ = static_cast<std::uint8_t*>(bytes);
    size_ = size;
}

// The default member values are in place before this runs, so the assignment releases a null
// buffer of size 0, not stray values.
Picture::Picture(Picture&& other) noexcept {
    *this = std::move(other);
}

Picture& Picture::operator=(Picture&& other) noexcept {
    // Without this test, moving a picture onto itself would free its own pixels.
    if (this != &other) {
        Release();
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        // 24 rather than 0, so that the emptied source equals a default-constructed picture.
        bitsPerPixel_ = std::exchange(other.bitsPerPixel_, 24);
        firstColumn_ = std::exchange(other.firstColumn_, 0);
        firstRow_ = std::exchange(other.firstRow_, 0);
        fullWidth_ = std::exchange(other.fullWidth_, 0);
        fullHeight_ = std::exchange(other.fullHeight_, 0);
        stride_ = std::exchange(other.stride_, 0);
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

Picture::~Picture() {
    Release();
}

void Picture::Release() {
    FreeLargeBuffer(bytes_, size_);
    bytes_ = nullptr;
    size_ = 0;
}

} // namespace ternak
