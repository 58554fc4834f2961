#pragma once

#include "program/file_filter.h"

#include <string>
#include <vector>

namespace ternak::program {

// The wallpaper dialog's file types for pictures with the given extensions: every picture the
// system reads, chosen first, then the design's "Bitmaps (*.bmp)".
std::vector<FileFilter> WallpaperFileFilters(const std::vector<std::string>& extensions);

} // namespace ternak::program
