#pragma once

#include "composer/picture.h"

#include <optional>
#include <string>

namespace ternak {

// Reads an uncompressed 24- or 32-bit BMP file, its rows straight into the picture's memory.
// Gives nothing for any other kind of file, which a general decoder then takes. Raises Error for
// such a BMP whose pixel data the file does not hold in full, and FileError for a file that
// cannot be read.
std::optional<Picture> ReadUncompressedBmp(const std::string& path);

} // namespace ternak
