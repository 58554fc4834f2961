#pragma once

#include "common/errors.h"
#include "composer/picture.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ternak::platform {

// Beyond this a header is taken as absurd rather than trusted with the memory.
constexpr std::uint64_t MaxDecodedPixels = std::uint64_t{32768} * 32768;
// The most a decoding library may take for its own buffers besides the picture's rows.
constexpr std::uint64_t MaxDecoderBytes = std::uint64_t{2048} << 20;

// Memory for the 24-bit rows of a decoded picture of the size its header gives, black. Raises
// Error naming the path ("is too large a picture") above MaxDecodedPixels, before anything is
// allocated, or when the memory is not there.
Picture DecodedPicture(std::int64_t width, std::int64_t height, const std::string& path);

// "<path>": Unable to read image data: what a decoding library could not read, whatever its own
// words for it (scripts read this line as it stands).
Error UnreadableData(const std::string& path);

// The size a picture of this many pixels may have; raises "is too large a picture" beyond it.
void CheckDecodedSize(std::int64_t width, std::int64_t height, const std::string& path);

// Rows of premultiplied blue, green, red and alpha bytes written as 24-bit rows: the picture on
// black, where a wallpaper shows what lies behind its transparent parts.
void CopyPremultipliedBgra(const std::uint8_t* source, std::ptrdiff_t sourceStride,
                           Picture& picture);

// The same of rows whose colours are not yet multiplied by their alpha.
void CopyBgraOnBlack(const std::uint8_t* source, std::ptrdiff_t sourceStride, Picture& picture);

} // namespace ternak::platform
