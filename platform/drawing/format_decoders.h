#pragma once

#include "composer/picture.h"

#include <string>
#include <string_view>

namespace ternak::platform {

// One reader per format, each through the format's own library, which is loaded when the first
// picture of its format is read. Each gives the picture (the first of a file that holds several)
// as 24-bit rows, transparent parts on black, and raises Error naming the path when it cannot:
// "Unable to read image data", the library that could not be loaded, or "is too large a
// picture" before the pixels are allocated.
// The BMP files the composer does not read itself: with a palette of 1, 4 or 8 bits, run-length
// coded, of 16 bits, with bit fields, OS/2's. No library is needed.
Picture DecodeBmp(std::string_view bytes, const std::string& path);
Picture DecodeJpeg(std::string_view bytes, const std::string& path);
Picture DecodePng(std::string_view bytes, const std::string& path);
Picture DecodeGif(std::string_view bytes, const std::string& path);
Picture DecodeTiff(std::string_view bytes, const std::string& path);
Picture DecodeWebp(std::string_view bytes, const std::string& path);
Picture DecodeAvif(std::string_view bytes, const std::string& path);
Picture DecodeHeif(std::string_view bytes, const std::string& path);
// At the size its width and height give; without them at its viewBox's size, and without either
// at 1920 × 1080, the commonest screen's.
Picture DecodeSvg(std::string_view bytes, const std::string& path);

} // namespace ternak::platform
