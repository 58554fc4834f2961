#include "platform/drawing/qt_picture_decoder.h"

#include "common/errors.h"
#include "platform/system/quiet_stderr.h"

#include <cstring>
#include <optional>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace ternak::platform {
namespace {

// Qt refuses pictures above 128 MB by default; an 8K wallpaper is 100 MB at 24 bits and larger
// ones exist. Beyond this a header is taken as absurd rather than trusted with the memory.
constexpr int AllocationLimitMegabytes = 2048;
constexpr qint64 MaxPixels = qint64{32768} * 32768;

Error TooLarge(const std::string& path) {
    return Error(MessageId::PictureTooLarge, {path});
}

QImage Read(QImageReader& reader, std::string_view extension, const std::string& path) {
    reader.setAllocationLimit(AllocationLimitMegabytes);
    if (extension.empty()) {
        if (!reader.canRead()) {
            throw Error(MessageId::UnknownPictureFormat);
        }
    } else {
        const QByteArray format(extension.data(), static_cast<qsizetype>(extension.size()));
        if (!QImageReader::supportedImageFormats().contains(format)) {
            throw Error(MessageId::UnknownPictureExtension);
        }
        reader.setFormat(format);
        reader.setDecideFormatFromContent(false);
    }
    const QSize size = reader.size();
    if (size.isValid() && qint64{size.width()} * size.height() > MaxPixels) {
        throw TooLarge(path);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        throw Error(MessageId::PictureDecoderFailed, {path, reader.errorString().toStdString()});
    }
    return image;
}

// The decoded image's pixels as 24-bit rows of a picture of the composer's own.
Picture PictureOf(QImage image, const std::string& path) {
    // The 24-bit rows may need more memory than the decoded picture, or more than QImage holds.
    const QImage rows = std::move(image).convertToFormat(QImage::Format_BGR888);
    image = QImage(); // not kept beside the picture's own rows
    if (rows.isNull()) {
        throw TooLarge(path);
    }
    std::optional<Picture> picture;
    try {
        picture.emplace(rows.width(), rows.height(), 24);
    } catch (const Error&) {
        throw TooLarge(path);
    }
    const auto rowBytes = static_cast<std::size_t>(rows.width()) * 3;
    for (int y = 0; y < rows.height(); ++y) {
        std::memcpy(picture->Row(y), rows.constScanLine(y), rowBytes);
    }
    return *std::move(picture);
}

} // namespace

Picture QtPictureDecoder::Decode(std::string_view bytes, std::string_view extension,
                                 const std::string& path) const {
    QImage image;
    {
        // libpng prints its complaints about a broken file to stderr itself, beside the error
        // raised here that says what went wrong.
        const QuietStderr quiet;
        QByteArray data =
            QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        image = Read(reader, extension, path);
    }
    return PictureOf(std::move(image), path);
}

} // namespace ternak::platform
