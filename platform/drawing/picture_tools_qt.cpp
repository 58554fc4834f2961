/*
 * Makes Qt's image readers the program's picture decoder and lists the file extensions they can
 * take.
 */
#include "platform/drawing/picture_tools.h"
#include "platform/drawing/qt_picture_decoder.h"

#include <algorithm>

#include <QImageReader>

namespace ternak::platform {

std::unique_ptr<PictureDecoder> SystemPictureDecoder() {
    return std::make_unique<QtPictureDecoder>();
}

std::vector<std::string> PictureFileExtensions() {
    std::vector<std::string> extensions{"bmp"};
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        std::string extension = format.toLower().toStdString();
        // Qt may name bmp itself, and lower-casing can make two names alike, so a name already
        // held is skipped.
        if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) {
            extensions.push_back(std::move(extension));
        }
    }
    return extensions;
}

} // namespace ternak::platform
