// LoadWallpaper on any file content: only Error escapes, and a loaded picture has a sane size and
// one of the two depths the composer draws on. An input that begins with "BM" is a .bmp file;
// any other has no extension, so that its content picks one of the system's decoders (JPEG, PNG,
// GIF, TIFF, WebP, AVIF, HEIF, SVG), each seeded with pictures of its format.

#include "common/errors.h"
#include "composer/wallpaper_picture.h"
#include "invariant.h"
#include "platform/drawing/picture_tools.h"
#include "scratch_file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace ternak::fuzz {
namespace {

// As the decoder refuses larger pictures.
constexpr std::int64_t MaxPixels = std::int64_t{32768} * 32768;

// The fourth byte of every 32-bit pixel is opaque, as the painter takes it.
bool IsOpaque(const Picture& picture) {
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* line = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x) {
            if (line[4 * x + 3] != 0xFF) {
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

    static const std::unique_ptr<PictureDecoder> decoder = platform::SystemPictureDecoder();
    Picture picture;
    try {
        picture = LoadWallpaper(path, *decoder);
    } catch (const Error&) {
        return 0;
    }
    Require(picture.Width() > 0 && picture.Height() > 0, "a loaded picture has pixels");
    Require(std::int64_t{picture.Width()} * picture.Height() <= MaxPixels,
            "a loaded picture is no larger than the decoder allows");
    Require(picture.BitsPerPixel() == 24 || (picture.BitsPerPixel() == 32 && bmp),
            "a loaded picture has 24-bit rows, or 32-bit ones from a BMP");
    if (picture.BitsPerPixel() == 32) {
        Require(IsOpaque(picture), "a 32-bit picture is opaque");
    }
    return 0;
}
