// LoadWallpaper on any file content: only Error escapes, and a loaded picture has a sane size and
// one of the two formats the composer draws on. An input that begins with "BM" is a .bmp file;
// any other has no extension, so that its content picks Qt's decoder.

#include "common/errors.h"
#include "composer/wallpaper_picture.h"
#include "invariant.h"
#include "scratch_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <QImage>

namespace ternak::fuzz {
namespace {

// As LoadWallpaper refuses larger pictures.
constexpr qint64 MaxPixels = qint64{32768} * 32768;

bool IsOpaque(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) != 0xFF) {
                return false;
            }
        }
    }
    return true;
}

} // namespace
} // namespace ternak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ternak;
    using namespace ternak::fuzz;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool bmp = bytes.starts_with("BM");
    const std::string path = WriteScratchFile(bmp ? "picture.bmp" : "picture", bytes);

    QImage picture;
    try {
        picture = LoadWallpaper(path);
    } catch (const Error&) {
        return 0;
    }
    Require(!picture.isNull() && picture.width() > 0 && picture.height() > 0,
            "a loaded picture has pixels");
    Require(qint64{picture.width()} * picture.height() <= MaxPixels,
            "a loaded picture is no larger than LoadWallpaper allows");
    Require(picture.format() == QImage::Format_BGR888 ||
                (picture.format() == QImage::Format_RGB32 && bmp),
            "a loaded picture has 24-bit rows, or 32-bit ones from a BMP");
    if (picture.format() == QImage::Format_RGB32) {
        Require(IsOpaque(picture), "a 32-bit picture is opaque");
    }
    return 0;
}
