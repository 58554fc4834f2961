#pragma once

#include "composer/canvas.h"
#include "composer/picture_decoder.h"

#include <memory>
#include <string>
#include <vector>

namespace ternak::platform {

// The system's drawing of the reminder box: FreeType and HarfBuzz in fontconfig's fonts on Linux,
// GDI on Windows. Neither needs a window or a display, so a program without a window
// (ternak-cli) draws as the window program does.
std::unique_ptr<Painter> SystemPainter();

// The system's decoders for the wallpaper formats besides the BMP files the composer reads itself.
std::unique_ptr<PictureDecoder> SystemPictureDecoder();

// The file name extensions, lower case and without the dot, of every picture the wallpaper may
// be: BMP and the system decoders' formats, for the wallpaper file dialog.
std::vector<std::string> PictureFileExtensions();

} // namespace ternak::platform
