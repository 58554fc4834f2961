#pragma once

#include "platform/desktop/picture_file.h"

#include <string>

namespace ternak::testing {

// A picture whose neighbouring pixels differ, with red, green and blue apart from each other,
// so that a shifted, mirrored or channel-swapped copy shows.
platform::RgbPicture Pattern(int width, int height, int seed);

// Writes `picture` to `path` as a BMP file, whatever the path's extension; false when it cannot.
bool SaveAsBmp(const platform::RgbPicture& picture, const std::string& path);

} // namespace ternak::testing
