/*
 * Supplies the GDI painter and the WIC picture decoder, a new object for each call, owned by the
 * caller.
 */
#include "platform/gdi_painter.h"
#include "platform/picture_tools.h"
#include "platform/wic_picture_decoder.h"

namespace ternak::platform {

std::unique_ptr<Painter> SystemPainter() {
    return std::make_unique<GdiPainter>();
}

std::unique_ptr<PictureDecoder> SystemPictureDecoder() {
    return std::make_unique<WicPictureDecoder>();
}

// The extensions are in lower case and without the dot, so names must be brought to that form
// before comparing.
std::vector<std::string> PictureFileExtensions() {
    // The extensions of the Windows Imaging Component's own decoders.
    return {"bmp", "dib",  "rle", "png", "jpg", "jpeg", "jpe",  "jfif", "gif",
            "tif", "tiff", "ico", "wdp", "jxr", "dds",  "heic", "heif", "webp"};
}

} // namespace ternak::platform
