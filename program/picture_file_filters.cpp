/*
 * Builds the wallpaper dialog's two filters; for bmp and png the first reads "Все рисунки (*.bmp
 * *.png)" and holds the patterns *.bmp and *.png.
 */
#include "program/picture_file_filters.h"

namespace ternak::program {

std::vector<FileFilter> WallpaperFileFilters(const std::vector<std::string>& extensions) {
    FileFilter pictures{"Все рисунки (", {}};
    for (const std::string& extension : extensions) {
        const std::string pattern = "*." + extension;
        pictures.caption += (pictures.patterns.empty() ? "" : " ") + pattern;
        pictures.patterns.push_back(pattern);
    }
    pictures.caption += ")";
    return {pictures, {"Bitmaps (*.bmp)", {"*.bmp"}}};
}

} // namespace ternak::program
