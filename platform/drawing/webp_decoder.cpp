/*
 * Decodes a WebP picture with libwebp functions taken from a shared library. The header is read
 * first for the size and the alpha flag, the Picture is made to that size, and only then are the
 * pixels decoded. Without alpha they land directly in the picture's rows; with alpha they pass
 * through a buffer of libwebp's, which is copied over and then freed.
 */
#include "platform/drawing/decoded_picture.h"
#include "platform/drawing/format_decoders.h"
#include "platform/drawing/format_library.h"
#include "platform/system/shared_library.h"

#include <webp/decode.h>

namespace ternak::platform {
namespace {

struct Libwebp {
    SharedLibrary library{TERNAK_LIBWEBP};
    TERNAK_LIBRARY_FUNCTION(WebPInitDecoderConfigInternal);
    TERNAK_LIBRARY_FUNCTION(WebPGetFeaturesInternal);
    TERNAK_LIBRARY_FUNCTION(WebPDecode);
    TERNAK_LIBRARY_FUNCTION(WebPFreeDecBuffer);
};

} // namespace

Picture DecodeWebp(std::string_view bytes, const std::string& path) {
    const Libwebp& webp = LoadedLibrary<Libwebp>(path);
    WebPDecoderConfig config;
    // This call also fills config with its defaults, so it has to come before any other use of it.
    // It returns 0 when the ABI versions do not fit together.
    if (webp.WebPInitDecoderConfigInternal(&config, WEBP_DECODER_ABI_VERSION) == 0) {
        throw Error(MessageId::PictureDecoderFailed, {path, "libwebp does not match its header"});
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const VP8StatusCode found =
        webp.WebPGetFeaturesInternal(data, bytes.size(), &config.input, WEBP_DECODER_ABI_VERSION);
    if (found != VP8_STATUS_OK) {
        throw UnreadableData(path);
    }
    Picture picture = DecodedPicture(config.input.width, config.input.height, path);
    WebPDecBuffer& output = config.output;
    // Declared after picture, so it is destroyed first, on a throw as well. WebPFreeDecBuffer
    // leaves memory marked as external alone, so the picture's rows survive it.
    struct Free {
        const Libwebp& webp;
        WebPDecBuffer& output;
        ~Free() { webp.WebPFreeDecBuffer(&output); }
    } release{webp, output};
    const bool alpha = config.input.has_alpha != 0;
    if (alpha) {
        // Premultiplied: the colours as they look on black, in libwebp's own buffer.
        output.colorspace = MODE_bgrA;
    } else {
        // Straight into the picture's rows.
        output.colorspace = MODE_BGR;
        output.is_external_memory = 1;
        output.u.RGBA.rgba = picture.Row(0);
        output.u.RGBA.stride = static_cast<int>(picture.Stride());
        output.u.RGBA.size = static_cast<std::size_t>(picture.Stride()) * picture.Height();
    }
    const VP8StatusCode decoded = webp.WebPDecode(data, bytes.size(), &config);
    // An animation is refused too: the simple decoder reads single pictures only.
    if (decoded != VP8_STATUS_OK) {
        throw UnreadableData(path);
    }
    if (alpha) {
        // After decoding, these fields describe the buffer libwebp allocated, which lives only
        // until release is destroyed.
        CopyPremultipliedBgra(output.u.RGBA.rgba, output.u.RGBA.stride, picture);
    }
    return picture;
}

} // namespace ternak::platform
