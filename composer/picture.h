#pragma once

#include <cstddef>
#include <cstdint>

namespace ternak {

// A picture in memory the way a BMP file keeps its pixels, so that rows are read and written as
// they stand: each pixel is blue, green and red bytes (24 bits), or those and one byte that
// readers ignore (32 bits). Rows run from the top down, Stride() bytes apart, each padded to a
// multiple of 4 bytes. The memory is one large buffer of the picture's own.
//
// It may hold a part of a larger picture alone: rows FirstRow() to FirstRow() + Height() − 1 and
// columns FirstColumn() to FirstColumn() + Width() − 1 of a picture FullWidth() × FullHeight()
// pixels. Row(0) then starts with the part's first pixel; canvases take coordinates in the whole
// picture and draw what falls within the part.
class Picture {
public:
    // No pixels.
    Picture() = default;
    // Memory for width × height pixels of 24 or 32 bits, all black (every byte zero); rows never
    // written take no memory. Raises Error when the memory is not there.
    Picture(int width, int height, int bitsPerPixel);
    // A band of `height` rows from `firstRow` on, of a picture `fullHeight` rows high.
    Picture(int width, int height, int bitsPerPixel, int firstRow, int fullHeight);
    // Where a part lies in the whole picture.
    struct Placement {
        int firstColumn = 0;
        int firstRow = 0;
        int fullWidth = 0;
        int fullHeight = 0;
    };
    // A part of `width` × `height` pixels of a larger picture.
    Picture(int width, int height, int bitsPerPixel, Placement whole);
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerPixel() const { return bitsPerPixel_; }
    std::ptrdiff_t Stride() const { return stride_; }
    int FirstColumn() const { return firstColumn_; }
    int FirstRow() const { return firstRow_; }
    int FullWidth() const { return fullWidth_; }
    int FullHeight() const { return fullHeight_; }

    std::uint8_t* Row(int y) { return bytes_ + y * stride_; }
    const std::uint8_t* Row(int y) const { return bytes_ + y * stride_; }

private:
    void Release();

    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 24;
    int firstColumn_ = 0;
    int firstRow_ = 0;
    int fullWidth_ = 0;
    int fullHeight_ = 0;
    std::ptrdiff_t stride_ = 0;
    std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace ternak
