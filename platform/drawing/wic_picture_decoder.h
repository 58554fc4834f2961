#pragma once

#include "composer/picture_decoder.h"

#include <string>
#include <vector>

namespace ternak::platform {

// The formats the Windows Imaging Component decodes: on every Windows (and Wine) BMP of every
// kind, PNG, JPEG, GIF, TIFF and ICO, the first frame of pictures that hold several, and whatever
// codecs are installed besides. Pictures of more than 32768 × 32768 pixels are refused as too
// large. Without the component no format is known.
class WicPictureDecoder : public PictureDecoder {
public:
    Picture Decode(std::string_view bytes, std::string_view extension,
                   const std::string& path) const override;
};

// The file name extensions, lower case and without the dot, of BMP and of every format the
// installed decoders take, BMP first.
std::vector<std::string> WicDecoderExtensions();

} // namespace ternak::platform
