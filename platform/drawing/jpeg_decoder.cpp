#include "platform/drawing/decoded_picture.h"
#include "platform/drawing/format_decoders.h"
#include "platform/drawing/format_library.h"
#include "platform/system/shared_library.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h leaves FILE and size_t to its includer.
#include <jerror.h>
#include <jpeglib.h>

namespace ternak::platform {
namespace {

// More scans than any encoder writes; a hostile progressive file may hold thousands, each a pass
// over the whole picture.
constexpr int MaxScans = 500;

struct Libjpeg {
    SharedLibrary library{TERNAK_LIBJPEG};
    TERNAK_LIBRARY_FUNCTION(jpeg_std_error);
    TERNAK_LIBRARY_FUNCTION(jpeg_CreateDecompress);
    TERNAK_LIBRARY_FUNCTION(jpeg_mem_src);
    TERNAK_LIBRARY_FUNCTION(jpeg_read_header);
    TERNAK_LIBRARY_FUNCTION(jpeg_start_decompress);
    TERNAK_LIBRARY_FUNCTION(jpeg_read_scanlines);
    TERNAK_LIBRARY_FUNCTION(jpeg_finish_decompress);
    TERNAK_LIBRARY_FUNCTION(jpeg_destroy_decompress);
};

// libjpeg's error handling: a fatal error, a warning about lost picture data or too many scans
// jump back to the decoder, which then raises its error. Nothing is printed.
struct Failure {
    jpeg_error_mgr manager;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
};

[[noreturn]] void Fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Failure*>(info->err)->jump, 1);
}

// A truncated or damaged file is only warned of: libjpeg fills in grey and goes on. That is no
// picture to put on a desktop. Other warnings (bytes between markers, an unknown JFIF version)
// leave the pixels whole.
void Warn(j_common_ptr info, int level) {
    if (level >= 0) {
        return; // trace messages
    }
    switch (info->err->msg_code) {
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        Fail(info);
    default:
        break;
    }
}

void LimitScans(j_common_ptr info) {
    if (info->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxScans) {
        Fail(info);
    }
}

// CMYK rows as libjpeg gives them (Adobe's inverted kind when `inverted`) as 24-bit rows.
void StoreCmykRow(const std::uint8_t* cmyk, bool inverted, int width, std::uint8_t* row) {
    for (int x = 0; x < width; ++x) {
        const std::uint8_t* pixel = cmyk + 4 * x;
        const auto ink = [&](int i) { return inverted ? pixel[i] : 255 - pixel[i]; };
        const int key = ink(3);
        row[3 * x] = static_cast<std::uint8_t>(ink(2) * key / 255);
        row[3 * x + 1] = static_cast<std::uint8_t>(ink(1) * key / 255);
        row[3 * x + 2] = static_cast<std::uint8_t>(ink(0) * key / 255);
    }
}

// The picture, read into `picture`; false when libjpeg gave up. No
// object with a destructor begins its life here between the setjmp and a jump back to it: the
// caller owns them, and destroys libjpeg's state whatever happens.
bool ReadJpeg(const Libjpeg& jpeg, jpeg_decompress_struct& info, Failure& failure,
              std::string_view bytes, Picture& picture, std::vector<std::uint8_t>& cmykRow,
              const std::string& path) {
    if (setjmp(failure.jump) != 0) {
        return false;
    }
    jpeg.jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    info.mem->max_memory_to_use = static_cast<long>(MaxDecoderBytes);
    failure.progress.progress_monitor = LimitScans;
    info.progress = &failure.progress;
    jpeg.jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                      static_cast<unsigned long>(bytes.size()));
    jpeg.jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // Straight into the picture's rows in their own byte order, with no copy between.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    picture = DecodedPicture(info.image_width, info.image_height, path);
    if (cmyk) {
        cmykRow.resize(std::size_t{4} * info.image_width);
    }
    jpeg.jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW row = cmyk ? cmykRow.data() : picture.Row(y);
        jpeg.jpeg_read_scanlines(&info, &row, 1);
        if (cmyk) {
            StoreCmykRow(cmykRow.data(), info.saw_Adobe_marker, picture.Width(), picture.Row(y));
        }
    }
    jpeg.jpeg_finish_decompress(&info);
    return true;
}

} // namespace

Picture DecodeJpeg(std::string_view bytes, const std::string& path) {
    const Libjpeg& jpeg = LoadedLibrary<Libjpeg>(path);
    Failure failure{};
    jpeg_decompress_struct info{};
    info.err = jpeg.jpeg_std_error(&failure.manager);
    failure.manager.error_exit = Fail;
    failure.manager.emit_message = Warn;
    struct Destroy {
        const Libjpeg& jpeg;
        jpeg_decompress_struct& info;
        ~Destroy() { jpeg.jpeg_destroy_decompress(&info); }
    } destroy{jpeg, info};
    Picture picture;
    std::vector<std::uint8_t> cmykRow;
    if (!ReadJpeg(jpeg, info, failure, bytes, picture, cmykRow, path)) {
        throw UnreadableData(path);
    }
    return picture;
}

} // namespace ternak::platform
