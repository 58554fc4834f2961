#pragma once

#include <string>

#include <QImage>

namespace ternak {

// Loads the wallpaper the reminders are drawn on. The decoder follows the file's extension
// (any letter case); a file without one is read by its content. Uncompressed 24- and 32-bit
// BMP files, the common case, are read directly; other formats go through Qt's decoders.
// The picture comes back as 24-bit blue-green-red rows, or 32-bit for a 32-bit BMP.
// Raises Error: "Unable to open file "<path>"", "Unknown picture extension",
// "Unknown picture format", or the decoder's complaint about the file.
QImage LoadWallpaper(const std::string& path);

// Writes the picture as a BMP file, replacing any file at the path whole or not at all.
// Raises FileError.
void SaveWallpaper(const QImage& picture, const std::string& path);

} // namespace ternak
