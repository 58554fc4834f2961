#include "composer/wallpaper_picture.h"

#include "common/files.h"
#include "composer/bmp_reader.h"

#include <algorithm>
#include <optional>

namespace ternak {
namespace {

// The extension of the file name, its ASCII letters in lower case; empty when it has none.
std::string ExtensionOf(const std::string& path) {
    // Windows paths may separate their folders with either slash.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return extension;
}

} // namespace

Picture LoadWallpaper(const std::string& path, const PictureDecoder& decoder) {
    const std::string extension = ExtensionOf(path);
    if (extension.empty() || extension == "bmp") {
        if (std::optional<Picture> picture = ReadUncompressedBmp(path)) {
            return *std::move(picture);
        }
    }
    return decoder.Decode(ReadWholeFile(path), extension, path);
}

} // namespace ternak
