/*
 * Supplies the Qt painter and picture decoder, under the same function names as the Windows
 * variant, so a program links only one.
 */
#include "platform/picture_tools.h"
#include "platform/qt_painter.h"
#include "platform/qt_picture_decoder.h"

namespace ternak::platform {

std::unique_ptr<Painter> SystemPainter() {
    return std::make_unique<QtPainter>();
}

std::unique_ptr<PictureDecoder> SystemPictureDecoder() {
    return std::make_unique<QtPictureDecoder>();
}

} // namespace ternak::platform
