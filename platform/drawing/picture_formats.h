#pragma once

#include "composer/picture.h"

#include <span>
#include <string>
#include <string_view>

namespace ternak::platform {

// A format the system's decoders read besides the BMP files the composer reads itself.
struct PictureFormat {
    std::string_view name;
    // The file name extensions, lower case and without the dot.
    std::span<const std::string_view> extensions;
    // Whether a file's first bytes are those of this format.
    bool (*recognises)(std::string_view bytes);
    Picture (*decode)(std::string_view bytes, const std::string& path);
};

std::span<const PictureFormat> PictureFormats();

// The format of this extension, or of these bytes; nullptr when none is.
const PictureFormat* FormatOfExtension(std::string_view extension);
const PictureFormat* FormatOfContent(std::string_view bytes);

} // namespace ternak::platform
