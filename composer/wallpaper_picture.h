#pragma once

#include "composer/bmp_copy.h"
#include "composer/picture.h"
#include "composer/picture_decoder.h"

#include <optional>
#include <string>

namespace ternak {

// Loads the wallpaper the reminders are drawn on. The decoder follows the file's extension
// (any letter case); a file without one is read by its content. Uncompressed 24- and 32-bit
// BMP files, the common case, are read directly; other formats go to `decoder`.
// The picture comes back as 24-bit rows, or 32-bit for a 32-bit BMP.
// Raises Error: "Unable to open file "<path>"", "Unknown picture extension",
// "Unknown picture format", or the decoder's complaint about the file.
Picture LoadWallpaper(const std::string& path, const PictureDecoder& decoder);

// A wallpaper opened for an update: a BMP file that its output may copy, open, or else the picture
// loaded as LoadWallpaper loads it.
struct Wallpaper {
    std::optional<CopyableBmp> copyable;
    Picture picture;
};

// Opens the wallpaper, with LoadWallpaper's errors.
Wallpaper OpenWallpaper(const std::string& path, const PictureDecoder& decoder);

} // namespace ternak
