/*
 * Decodes the first picture of an AVIF file held in memory into 24-bit rows. DecodeAvif gets the
 * table of libavif functions, and a short-lived reader owns the decoder, so a throw at a later
 * step still destroys it. Parsing comes first because it gives the size; the pixels are decoded
 * only once memory of that size is granted. Opaque pictures are converted in place, others through
 * a buffer with alpha.
 */
#include "platform/drawing/decoded_picture.h"
#include "platform/drawing/format_decoders.h"
#include "platform/drawing/format_library.h"
#include "platform/system/shared_library.h"

#include <algorithm>
#include <avif/avif.h>
#include <vector>

namespace ternak::platform {
namespace {

struct Libavif {
    // Members are initialised in the order they are declared, so the library has to stay above the
    // functions.
    SharedLibrary library{TERNAK_LIBAVIF};
    TERNAK_LIBRARY_FUNCTION(avifDecoderCreate);
    TERNAK_LIBRARY_FUNCTION(avifDecoderDestroy);
    TERNAK_LIBRARY_FUNCTION(avifDecoderSetIOMemory);
    TERNAK_LIBRARY_FUNCTION(avifDecoderParse);
    TERNAK_LIBRARY_FUNCTION(avifDecoderNextImage);
    TERNAK_LIBRARY_FUNCTION(avifRGBImageSetDefaults);
    TERNAK_LIBRARY_FUNCTION(avifImageYUVToRGB);
};

class AvifReader {
public:
    AvifReader(const Libavif& avif, const std::string& path)
        : avif_(avif), path_(path), decoder_(avif.avifDecoderCreate()) {
        if (decoder_ == nullptr) {
            throw std::bad_alloc();
        }
        // libavif refuses larger pictures before it allocates them.
        decoder_->imageSizeLimit = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(MaxDecodedPixels, AVIF_DEFAULT_IMAGE_SIZE_LIMIT));
        decoder_->ignoreExif = AVIF_TRUE;
        decoder_->ignoreXMP = AVIF_TRUE;
    }
    ~AvifReader() { avif_.avifDecoderDestroy(decoder_); }
    AvifReader(const AvifReader&) = delete;
    AvifReader& operator=(const AvifReader&) = delete;

    // The file's first picture.
    Picture FirstPicture(std::string_view bytes) {
        // libavif reads from these bytes without copying them, so they must stay valid until the
        // last call on the decoder.
        Check(avif_.avifDecoderSetIOMemory(
            decoder_, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        Check(avif_.avifDecoderParse(decoder_));
        Picture picture = DecodedPicture(decoder_->image->width, decoder_->image->height, path_);
        Check(avif_.avifDecoderNextImage(decoder_));
        const avifImage& image = *decoder_->image;
        // The rows were allocated for the size found by parsing. A decoded picture of another size
        // would be written past their end below.
        if (image.width != static_cast<std::uint32_t>(picture.Width()) ||
            image.height != static_cast<std::uint32_t>(picture.Height())) {
            throw UnreadableData(path_);
        }
        avifRGBImage rgb;
        avif_.avifRGBImageSetDefaults(&rgb, &image);
        // The defaults take over the picture's own depth; a 10-bit picture would otherwise give
        // two bytes for a colour.
        rgb.depth = 8;
        if (image.alphaPlane == nullptr) {
            // Straight into the picture's rows.
            rgb.format = AVIF_RGB_FORMAT_BGR;
            rgb.pixels = picture.Row(0);
            rgb.rowBytes = static_cast<std::uint32_t>(picture.Stride());
            Check(avif_.avifImageYUVToRGB(&image, &rgb));
            return picture;
        }
        // Premultiplied: the colours as they look on black.
        rgb.format = AVIF_RGB_FORMAT_BGRA;
        rgb.alphaPremultiplied = AVIF_TRUE;
        rgb.rowBytes = 4 * image.width;
        std::vector<std::uint8_t> pixels(std::size_t{rgb.rowBytes} * image.height);
        rgb.pixels = pixels.data();
        Check(avif_.avifImageYUVToRGB(&image, &rgb));
        CopyPremultipliedBgra(pixels.data(), rgb.rowBytes, picture);
        return picture;
    }

private:
    void Check(avifResult result) const {
        if (result != AVIF_RESULT_OK) {
            throw UnreadableData(path_);
        }
    }

    // Both are references, so a reader must not outlive what it was built from; DecodeAvif uses it
    // up within one expression.
    const Libavif& avif_;
    const std::string& path_;
    avifDecoder* decoder_;
};

} // namespace

Picture DecodeAvif(std::string_view bytes, const std::string& path) {
    return AvifReader(LoadedLibrary<Libavif>(path), path).FirstPicture(bytes);
}

} // namespace ternak::platform
