#include "platform/drawing/decoded_picture.h"
#include "platform/drawing/format_decoders.h"
#include "platform/drawing/format_library.h"
#include "platform/system/shared_library.h"

#include <png.h>
#include <vector>

namespace ternak::platform {
namespace {

// libpng's simplified reader: it keeps its complaints to itself instead of printing them, and
// delivers the rows in the order and byte layout asked for.
struct Libpng {
    SharedLibrary library{TERNAK_LIBPNG};
    TERNAK_LIBRARY_FUNCTION(png_image_begin_read_from_memory);
    TERNAK_LIBRARY_FUNCTION(png_image_finish_read);
    TERNAK_LIBRARY_FUNCTION(png_image_free);
};

} // namespace

Picture DecodePng(std::string_view bytes, const std::string& path) {
    const Libpng& png = LoadedLibrary<Libpng>(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    struct Free {
        const Libpng& png;
        png_image& image;
        ~Free() { png.png_image_free(&image); }
    } release{png, image};
    if (png.png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        throw UnreadableData(path);
    }
    Picture picture = DecodedPicture(image.width, image.height, path);
    if ((image.format & PNG_FORMAT_FLAG_ALPHA) == 0) {
        // Straight into the picture's rows.
        image.format = PNG_FORMAT_BGR;
        if (png.png_image_finish_read(&image, nullptr, picture.Row(0),
                                      static_cast<png_int_32>(picture.Stride()), nullptr) == 0) {
            throw UnreadableData(path);
        }
        return picture;
    }
    // libpng would mix the colours with black in linear light; the other formats' transparent
    // parts look as their stored colours times their opacity, and so do these.
    image.format = PNG_FORMAT_BGRA;
    const auto stride = static_cast<std::ptrdiff_t>(PNG_IMAGE_ROW_STRIDE(image));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * image.height);
    if (png.png_image_finish_read(&image, nullptr, pixels.data(), static_cast<png_int_32>(stride),
                                  nullptr) == 0) {
        throw UnreadableData(path);
    }
    CopyBgraOnBlack(pixels.data(), stride, picture);
    return picture;
}

} // namespace ternak::platform
