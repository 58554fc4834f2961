#include "platform/desktop/picture_file.h"

#include "common/errors.h"
#include "common/file_reader.h"
#include "common/files.h"
#include "composer/bmp_reader.h"
#include "platform/drawing/picture_tools.h"

#include <optional>

namespace ternak::platform {
namespace {

// The picture in the file, by its content alone: a BMP of the kind the composer writes, read as
// the composer reads it, or any format the system's decoders know.
Picture ReadAnyPicture(const std::string& path) {
    // The program's own reader refuses a FIFO or a device instead of waiting on it.
    const FileReader file(path);
    if (const std::optional<BmpLayout> layout = ReadBmpLayout(file)) {
        return ReadBmpRows(file, *layout, 0, layout->height);
    }
    return SystemPictureDecoder()->Decode(ReadWholeFile(path), "", path);
}

} // namespace

RgbPicture ReadPictureFile(const std::string& path) {
    Picture read;
    try {
        read = ReadAnyPicture(path);
    } catch (const Error&) {
        throw Error(MessageId::UnreadablePicture, {path});
    }
    RgbPicture picture{read.Width(), read.Height(), {}};
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    const int bytesPerPixel = read.BitsPerPixel() / 8;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* line = read.Row(y);
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* pixel = line + x * bytesPerPixel;
            picture.pixels.push_back(std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 |
                                     pixel[0]);
        }
    }
    return picture;
}

} // namespace ternak::platform
