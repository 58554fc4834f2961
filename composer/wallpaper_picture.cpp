#include "composer/wallpaper_picture.h"

#include "common/errors.h"
#include "common/files.h"
#include "composer/bmp_reader.h"
#include "composer/bmp_writer.h"
#include "platform/quiet_stderr.h"

#include <algorithm>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace ternak {
namespace {

// Qt refuses pictures above 128 MB by default; an 8K wallpaper is 100 MB at 24 bits and larger
// ones exist. Beyond this a header is taken as absurd rather than trusted with the memory.
constexpr int AllocationLimitMegabytes = 2048;
constexpr qint64 MaxPixels = qint64{32768} * 32768;

// The extension of the file name, lower case; empty when it has none.
QByteArray ExtensionOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    return QByteArray::fromStdString(path.substr(dot + 1)).toLower();
}

QImage DecodeWithQt(const std::string& bytes, const std::string& path) {
    // libpng prints its complaints about a broken file to stderr itself, beside the error raised
    // here that says what went wrong.
    const platform::QuietStderr quiet;
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(AllocationLimitMegabytes);

    const QByteArray extension = ExtensionOf(path);
    if (extension.isEmpty()) {
        if (!reader.canRead()) {
            throw Error("Unknown picture format");
        }
    } else {
        const QList<QByteArray> known = QImageReader::supportedImageFormats();
        if (!known.contains(extension)) {
            throw Error("Unknown picture extension");
        }
        reader.setFormat(extension);
        reader.setDecideFormatFromContent(false);
    }
    const auto tooLarge = [&] { return Error(Quoted(path) + " is too large a picture"); };
    const QSize size = reader.size();
    if (size.isValid() && qint64{size.width()} * size.height() > MaxPixels) {
        throw tooLarge();
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        throw Error(Quoted(path) + ": " + reader.errorString().toStdString());
    }
    // The 24-bit rows may need more memory than the decoded picture, or more than QImage holds.
    QImage rows = picture.convertToFormat(QImage::Format_BGR888);
    if (rows.isNull()) {
        throw tooLarge();
    }
    return rows;
}

} // namespace

QImage LoadWallpaper(const std::string& path) {
    const QByteArray extension = ExtensionOf(path);
    if (extension.isEmpty() || extension == "bmp") {
        if (std::optional<QImage> picture = ReadUncompressedBmp(path)) {
            return *std::move(picture);
        }
    }
    return DecodeWithQt(ReadWholeFile(path), path);
}

void SaveWallpaper(const QImage& picture, const std::string& path) {
    const QImage rows =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_BGR888
            ? picture
            : picture.convertToFormat(QImage::Format_BGR888);
    PixelRows pixels;
    pixels.width = rows.width();
    pixels.height = rows.height();
    pixels.bitsPerPixel = rows.depth();
    pixels.topRow = rows.constBits();
    pixels.bytesPerLine = rows.bytesPerLine();
    SaveBmp(pixels, path);
}

} // namespace ternak
