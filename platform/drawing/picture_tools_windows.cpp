/*
 * Supplies GDI for painting and the Windows Imaging Component for decoding, whose own list of
 * extensions is passed on as it comes.
 */
#include "platform/drawing/gdi_painter.h"
#include "platform/drawing/picture_tools.h"
#include "platform/drawing/wic_picture_decoder.h"

namespace ternak::platform {

std::unique_ptr<Painter> SystemPainter() {
    return std::make_unique<GdiPainter>();
}

std::unique_ptr<PictureDecoder> SystemPictureDecoder() {
    return std::make_unique<WicPictureDecoder>();
}

std::vector<std::string> PictureFileExtensions() {
    return WicDecoderExtensions();
}

} // namespace ternak::platform
