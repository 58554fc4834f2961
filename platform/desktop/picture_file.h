#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ternak::platform {

// A decoded picture: `width` × `height` pixels as 0xRRGGBB, row by row from the top.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Decodes the picture file at `path`, whatever its name says: a BMP as the composer writes it, or
// any format the system's decoders read. Raises ternak::Error naming the path when it cannot.
RgbPicture ReadPictureFile(const std::string& path);

} // namespace ternak::platform
