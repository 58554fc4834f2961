#include "composer/wallpaper_picture.h"

#include "common/file_reader.h"
#include "common/files.h"
#include "composer/bmp_reader.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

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

// The wallpaper, loaded unless `mayCopy` and the output can copy its file.
Wallpaper Open(const std::string& path, const PictureDecoder& decoder, bool mayCopy) {
    const std::string extension = ExtensionOf(path);
    if (extension.empty() || extension == "bmp") {
        auto file = std::make_unique<FileReader>(path);
        if (const std::optional<BmpLayout> layout = ReadBmpLayout(*file)) {
            if (mayCopy && RowsCopyable(*file, *layout)) {
                return {CopyableBmp{std::move(file), *layout}, Picture()};
            }
            return {std::nullopt, ReadBmpRows(*file, *layout, 0, layout->height)};
        }
    }
    return {std::nullopt, decoder.Decode(ReadWholeFile(path), extension, path)};
}

} // namespace

Picture LoadWallpaper(const std::string& path, const PictureDecoder& decoder) {
    return Open(path, decoder, false).picture;
}

Wallpaper OpenWallpaper(const std::string& path, const PictureDecoder& decoder) {
    return Open(path, decoder, true);
}

} // namespace ternak
