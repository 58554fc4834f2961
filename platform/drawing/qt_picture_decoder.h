#pragma once

#include "composer/picture_decoder.h"

namespace ternak::platform {

// The formats Qt's image readers know (PNG, JPEG, GIF, BMP kinds the composer does not read
// itself, and whatever image plugins are installed). Pictures of more than 32768 × 32768 pixels
// are refused as too large.
class QtPictureDecoder : public PictureDecoder {
public:
    Picture Decode(std::string_view bytes, std::string_view extension,
                   const std::string& path) const override;
};

} // namespace ternak::platform
