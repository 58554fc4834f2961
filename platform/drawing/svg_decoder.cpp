#include "platform/drawing/decoded_picture.h"
#include "platform/drawing/format_decoders.h"
#include "platform/drawing/format_library.h"
#include "platform/system/shared_library.h"

#include <algorithm>
#include <cmath>
#include <librsvg/rsvg.h>
#include <utility>

namespace ternak::platform {
namespace {

// A drawing without a size of its own, nor a viewBox to take one from, fills the commonest
// screen: the decoders are told of no screen.
constexpr int DefaultWidth = 1920;
constexpr int DefaultHeight = 1080;
// Cairo's surfaces have at most this many pixels a side.
constexpr double MaxSide = 32767;

// librsvg draws with cairo, and both come with GLib; the functions of all three are found through
// librsvg, which loads the others.
struct Librsvg {
    SharedLibrary library{TERNAK_LIBRSVG};
    TERNAK_LIBRARY_FUNCTION(rsvg_handle_new_from_data);
    TERNAK_LIBRARY_FUNCTION(rsvg_handle_get_intrinsic_size_in_pixels);
    TERNAK_LIBRARY_FUNCTION(rsvg_handle_get_intrinsic_dimensions);
    TERNAK_LIBRARY_FUNCTION(rsvg_handle_render_document);
    TERNAK_LIBRARY_FUNCTION(cairo_image_surface_create);
    TERNAK_LIBRARY_FUNCTION(cairo_image_surface_get_data);
    TERNAK_LIBRARY_FUNCTION(cairo_image_surface_get_stride);
    TERNAK_LIBRARY_FUNCTION(cairo_surface_status);
    TERNAK_LIBRARY_FUNCTION(cairo_surface_flush);
    TERNAK_LIBRARY_FUNCTION(cairo_surface_destroy);
    TERNAK_LIBRARY_FUNCTION(cairo_create);
    TERNAK_LIBRARY_FUNCTION(cairo_destroy);
    TERNAK_LIBRARY_FUNCTION(g_object_unref);
    TERNAK_LIBRARY_FUNCTION(g_error_free);
};

class SvgReader {
public:
    SvgReader(const Librsvg& rsvg, const std::string& path) : rsvg_(rsvg), path_(path) {}
    ~SvgReader() {
        if (error_ != nullptr) {
            rsvg_.g_error_free(error_);
        }
        if (context_ != nullptr) {
            rsvg_.cairo_destroy(context_);
        }
        if (surface_ != nullptr) {
            rsvg_.cairo_surface_destroy(surface_);
        }
        if (handle_ != nullptr) {
            rsvg_.g_object_unref(handle_);
        }
    }
    SvgReader(const SvgReader&) = delete;
    SvgReader& operator=(const SvgReader&) = delete;

    Picture Render(std::string_view bytes) {
        // Without a file name, nothing the drawing refers to is loaded from the disk.
        handle_ = rsvg_.rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()),
                                                  bytes.size(), &error_);
        Check(handle_ != nullptr);
        const auto [width, height] = Size();
        CheckDecodedSize(width, height, path_);
        if (width > MaxSide || height > MaxSide ||
            std::uint64_t{4} * static_cast<std::uint64_t>(width) * height > MaxDecoderBytes) {
            throw Error(MessageId::PictureTooLarge, {path_});
        }
        Picture picture = DecodedPicture(width, height, path_);
        surface_ = rsvg_.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                    static_cast<int>(height));
        if (rsvg_.cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
            throw Error(MessageId::PictureTooLarge, {path_});
        }
        context_ = rsvg_.cairo_create(surface_);
        const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
        Check(rsvg_.rsvg_handle_render_document(handle_, context_, &viewport, &error_) != 0);
        rsvg_.cairo_surface_flush(surface_);
        // Cairo's pixels are premultiplied 32-bit words: blue, green, red and alpha bytes here.
        CopyPremultipliedBgra(rsvg_.cairo_image_surface_get_data(surface_),
                              rsvg_.cairo_image_surface_get_stride(surface_), picture);
        return picture;
    }

private:
    void Check(bool success) const {
        if (!success) {
            throw UnreadableData(path_);
        }
    }

    // The drawing's own size in pixels; else its viewBox's, else the default.
    std::pair<std::int64_t, std::int64_t> Size() const {
        double width = 0;
        double height = 0;
        if (rsvg_.rsvg_handle_get_intrinsic_size_in_pixels(handle_, &width, &height) == 0) {
            gboolean hasWidth = FALSE;
            gboolean hasHeight = FALSE;
            gboolean hasViewBox = FALSE;
            RsvgLength ignoredWidth{};
            RsvgLength ignoredHeight{};
            RsvgRectangle viewBox{};
            rsvg_.rsvg_handle_get_intrinsic_dimensions(handle_, &hasWidth, &ignoredWidth,
                                                       &hasHeight, &ignoredHeight, &hasViewBox,
                                                       &viewBox);
            width = hasViewBox ? viewBox.width : DefaultWidth;
            height = hasViewBox ? viewBox.height : DefaultHeight;
        }
        // NaN and the infinities are no size either; they fail as an empty picture does.
        const auto pixels = [](double length) {
            return std::isfinite(length) && length > 0
                       ? static_cast<std::int64_t>(std::ceil(std::min(length, 1e12)))
                       : 0;
        };
        return {pixels(width), pixels(height)};
    }

    const Librsvg& rsvg_;
    const std::string& path_;
    GError* error_ = nullptr;
    RsvgHandle* handle_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* context_ = nullptr;
};

} // namespace

Picture DecodeSvg(std::string_view bytes, const std::string& path) {
    return SvgReader(LoadedLibrary<Librsvg>(path), path).Render(bytes);
}

} // namespace ternak::platform
