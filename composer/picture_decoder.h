#pragma once

#include "composer/picture.h"

#include <string>
#include <string_view>

namespace ternak {

// Reads the picture formats the system knows besides the BMP files the composer reads itself.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;

    // The picture in a file's bytes, as 24-bit rows. `extension` is the file name's extension
    // in lower case, empty when it has none: then the content alone decides the format. `path`
    // names the file in messages. Raises Error: "Unknown picture extension" for an extension no
    // decoder takes, "Unknown picture format" for content without an extension that none
    // recognises, else the decoder's complaint naming the path.
    virtual Picture Decode(std::string_view bytes, std::string_view extension,
                           const std::string& path) const = 0;
};

} // namespace ternak
