#include "platform/desktop/picture_file.h"

#include "common/errors.h"
#include "common/files.h"

#include <QImage>

namespace ternak::platform {

RgbPicture ReadPictureFile(const std::string& path) {
    const auto unreadable = [&] { return Error(MessageId::UnreadablePicture, {path}); };
    // Read by the program's own reader, which refuses a FIFO or a device instead of waiting on it.
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const FileError&) {
        throw unreadable();
    }
    QImage image;
    if (!image.loadFromData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())))) {
        throw unreadable();
    }
    image.convertTo(QImage::Format_RGB32);
    RgbPicture picture{image.width(), image.height(), {}};
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < picture.width; ++x) {
            picture.pixels.push_back(line[x] & 0xffffff);
        }
    }
    return picture;
}

} // namespace ternak::platform
