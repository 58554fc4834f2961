/*
 * Decodes the primary picture of a HEIF file held in memory into a 24-bit picture, through libheif
 * functions taken from a shared library. A HeifReader serves one decoding: it owns the context,
 * the image handle and the decoded image, and frees them in its destructor even when reading
 * throws. Each step needs the one before it: the bytes give the handle, the handle gives the size
 * to check and the image, and the image's rows are copied out. Errors that libheif reports end in
 * UnreadableData for the path.
 */
#include "platform/drawing/decoded_picture.h"
#include "platform/drawing/format_decoders.h"
#include "platform/drawing/format_library.h"
#include "platform/system/shared_library.h"

#include <libheif/heif.h>

namespace ternak::platform {
namespace {

// A side beyond this makes a picture larger than MaxDecodedPixels; libheif refuses it before it
// allocates anything.
constexpr int MaxSide = 32768;

struct Libheif {
    SharedLibrary library{TERNAK_LIBHEIF};
    TERNAK_LIBRARY_FUNCTION(heif_init);
    TERNAK_LIBRARY_FUNCTION(heif_context_alloc);
    TERNAK_LIBRARY_FUNCTION(heif_context_free);
    TERNAK_LIBRARY_FUNCTION(heif_context_set_maximum_image_size_limit);
    TERNAK_LIBRARY_FUNCTION(heif_context_read_from_memory_without_copy);
    TERNAK_LIBRARY_FUNCTION(heif_context_get_primary_image_handle);
    TERNAK_LIBRARY_FUNCTION(heif_image_handle_release);
    TERNAK_LIBRARY_FUNCTION(heif_image_handle_get_width);
    TERNAK_LIBRARY_FUNCTION(heif_image_handle_get_height);
    TERNAK_LIBRARY_FUNCTION(heif_image_handle_has_alpha_channel);
    TERNAK_LIBRARY_FUNCTION(heif_image_handle_is_premultiplied_alpha);
    TERNAK_LIBRARY_FUNCTION(heif_decoding_options_alloc);
    TERNAK_LIBRARY_FUNCTION(heif_decoding_options_free);
    TERNAK_LIBRARY_FUNCTION(heif_decode_image);
    TERNAK_LIBRARY_FUNCTION(heif_image_get_width);
    TERNAK_LIBRARY_FUNCTION(heif_image_get_height);
    TERNAK_LIBRARY_FUNCTION(heif_image_get_plane_readonly);
    TERNAK_LIBRARY_FUNCTION(heif_image_release);

    // libheif's codecs are set up once, for as long as the process runs.
    Libheif() { heif_init(nullptr); }
};

class HeifReader {
public:
    HeifReader(const Libheif& heif, const std::string& path)
        : heif_(heif), path_(path), context_(heif.heif_context_alloc()) {
        // A throwing constructor runs no destructor, but with no context there is nothing to free
        // yet.
        if (context_ == nullptr) {
            throw std::bad_alloc();
        }
        heif.heif_context_set_maximum_image_size_limit(context_, MaxSide);
    }
    ~HeifReader() {
        // Released in the reverse order of their making. The image and the handle are still null
        // when reading stopped before they were set.
        heif_.heif_image_release(image_);
        heif_.heif_image_handle_release(handle_);
        heif_.heif_context_free(context_);
    }
    HeifReader(const HeifReader&) = delete;
    HeifReader& operator=(const HeifReader&) = delete;

    // The file's primary picture, turned as the file says.
    Picture PrimaryPicture(std::string_view bytes) {
        // The context goes on reading from the caller's bytes, so they must stay valid until
        // decoding is done.
        Check(heif_.heif_context_read_from_memory_without_copy(context_, bytes.data(), bytes.size(),
                                                               nullptr));
        Check(heif_.heif_context_get_primary_image_handle(context_, &handle_));
        // The size is checked on the handle, before any pixels are decoded.
        CheckDecodedSize(heif_.heif_image_handle_get_width(handle_),
                         heif_.heif_image_handle_get_height(handle_), path_);
        const bool alpha = heif_.heif_image_handle_has_alpha_channel(handle_) != 0;
        heif_decoding_options* options = heif_.heif_decoding_options_alloc();
        if (options == nullptr) {
            throw std::bad_alloc();
        }
        // StoreRow reads one byte per channel, so deeper pictures have to be brought down to 8
        // bits.
        options->convert_hdr_to_8bit = 1;
        const heif_error decoded = heif_.heif_decode_image(
            handle_, &image_, heif_colorspace_RGB,
            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options);
        // Freed before the result is checked, since Check may throw and nothing else owns the
        // options.
        heif_.heif_decoding_options_free(options);
        Check(decoded);
        int stride = 0;
        const std::uint8_t* pixels =
            heif_.heif_image_get_plane_readonly(image_, heif_channel_interleaved, &stride);
        if (pixels == nullptr) {
            throw UnreadableData(path_);
        }
        Picture picture =
            DecodedPicture(heif_.heif_image_get_width(image_, heif_channel_interleaved),
                           heif_.heif_image_get_height(image_, heif_channel_interleaved), path_);
        const bool premultiplied = heif_.heif_image_handle_is_premultiplied_alpha(handle_) != 0;
        for (int y = 0; y < picture.Height(); ++y) {
            // Rows lie `stride` bytes apart, which may be more than the pixels fill. The offset is
            // computed in ptrdiff_t so that a large picture cannot overflow int.
            StoreRow(pixels + static_cast<std::ptrdiff_t>(y) * stride, alpha, premultiplied,
                     picture.Width(), picture.Row(y));
        }
        return picture;
    }

private:
    void Check(const heif_error& error) const {
        if (error.code != heif_error_Ok) {
            throw UnreadableData(path_);
        }
    }

    // Red, green and blue bytes, and alpha when `alpha`, as 24-bit pixels on black.
    static void StoreRow(const std::uint8_t* from, bool alpha, bool premultiplied, int width,
                         std::uint8_t* row) {
        const int step = alpha ? 4 : 3;
        for (int x = 0; x < width; ++x, from += step) {
            // Blending on black is a multiplication by alpha: a red of 200 with alpha 128 becomes
            // 200 * 128 / 255 = 100. Premultiplied colours have had that done already and, like
            // pictures without alpha, pass unchanged.
            const int opacity = alpha && !premultiplied ? from[3] : 255;
            // The source has red first, the picture blue first.
            row[3 * x] = static_cast<std::uint8_t>(from[2] * opacity / 255);
            row[3 * x + 1] = static_cast<std::uint8_t>(from[1] * opacity / 255);
            row[3 * x + 2] = static_cast<std::uint8_t>(from[0] * opacity / 255);
        }
    }

    // Both references must outlive the reader.
    const Libheif& heif_;
    const std::string& path_;
    heif_context* context_;
    heif_image_handle* handle_ = nullptr;
    heif_image* image_ = nullptr;
};

} // namespace

// The reader is a temporary that lives until the picture has been returned, so `bytes` and `path`
// outlast it.
Picture DecodeHeif(std::string_view bytes, const std::string& path) {
    return HeifReader(LoadedLibrary<Libheif>(path), path).PrimaryPicture(bytes);
}

} // namespace ternak::platform
