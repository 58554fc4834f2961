#pragma once

#include <string>
#include <vector>

namespace ternak::program {

// One entry of the wallpaper dialog's file-type list: its caption and the name patterns it shows.
struct FileFilter {
    std::string caption;
    std::vector<std::string> patterns;
};

// The wallpaper dialog's file types for pictures with the given extensions: every picture the
// system reads, chosen first, then the design's "Bitmaps (*.bmp)".
std::vector<FileFilter> WallpaperFileFilters(const std::vector<std::string>& extensions);

} // namespace ternak::program
