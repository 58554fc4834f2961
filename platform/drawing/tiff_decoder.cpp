/*
 * Decodes the first picture of a TIFF file held in memory into 24-bit rows, through libtiff.
 * TiffReader opens the bytes with callbacks that share one Source, which keeps the read position
 * and an error flag. FirstPicture then has libtiff convert the picture in bands of 32-bit words,
 * and StoreRow packs each row into the picture. An error noted by the callback at any point, even
 * while opening, ends the decoding with UnreadableData.
 */
#include "platform/drawing/decoded_picture.h"
#include "platform/drawing/format_decoders.h"
#include "platform/drawing/format_library.h"
#include "platform/system/shared_library.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <tiffio.h>
#include <vector>

namespace ternak::platform {
namespace {

// The rows converted at a time: libtiff gives pixels as 32-bit words, which would double the
// memory of a whole picture's 24-bit rows.
constexpr std::size_t BandBytes = std::size_t{16} << 20;

struct Libtiff {
    SharedLibrary library{TERNAK_LIBTIFF};
    TERNAK_LIBRARY_FUNCTION(TIFFOpenOptionsAlloc);
    TERNAK_LIBRARY_FUNCTION(TIFFOpenOptionsFree);
    TERNAK_LIBRARY_FUNCTION(TIFFOpenOptionsSetMaxSingleMemAlloc);
    TERNAK_LIBRARY_FUNCTION(TIFFOpenOptionsSetErrorHandlerExtR);
    TERNAK_LIBRARY_FUNCTION(TIFFOpenOptionsSetWarningHandlerExtR);
    TERNAK_LIBRARY_FUNCTION(TIFFClientOpenExt);
    TERNAK_LIBRARY_FUNCTION(TIFFClose);
    TERNAK_LIBRARY_FUNCTION(TIFFGetField);
    TERNAK_LIBRARY_FUNCTION(TIFFRGBAImageOK);
    TERNAK_LIBRARY_FUNCTION(TIFFRGBAImageBegin);
    TERNAK_LIBRARY_FUNCTION(TIFFRGBAImageGet);
    TERNAK_LIBRARY_FUNCTION(TIFFRGBAImageEnd);
};

// The file's bytes as libtiff reads a file: by position, or mapped whole.
struct Source {
    std::string_view bytes;
    toff_t at = 0;
    // Whether libtiff complained, which it would otherwise print.
    bool failed = false;
};

Source& SourceOf(thandle_t handle) {
    return *static_cast<Source*>(handle);
}

tmsize_t Read(thandle_t handle, void* into, tmsize_t wanted) {
    Source& source = SourceOf(handle);
    // Seek may leave the position past the end, where the unsigned difference would wrap to a huge
    // count. With 100 bytes and the position at 90, a request for 16 gets 10.
    const toff_t left = source.at < source.bytes.size() ? source.bytes.size() - source.at : 0;
    const auto count =
        static_cast<std::size_t>(std::min<toff_t>(static_cast<toff_t>(wanted), left));
    std::memcpy(into, source.bytes.data() + source.at, count);
    source.at += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t Write(thandle_t, void*, tmsize_t) {
    return 0;
}

// Offsets are unsigned: a step back arrives as a wrapped value, and the addition wraps it back, so
// 100 plus 2^64 − 10 gives 90. The result is not held within the bytes; Read copes with that.
toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    Source& source = SourceOf(handle);
    const toff_t base = whence == SEEK_CUR   ? source.at
                        : whence == SEEK_END ? source.bytes.size()
                                             : 0;
    source.at = base + offset;
    return source.at;
}

int Close(thandle_t) {
    return 0;
}

toff_t Size(thandle_t handle) {
    return SourceOf(handle).bytes.size();
}

// Lends the caller's bytes without a copy. Returning 1 lets libtiff read them directly instead of
// through Read, so they must outlive the open file.
int Map(thandle_t handle, void** base, toff_t* size) {
    const Source& source = SourceOf(handle);
    *base = const_cast<char*>(source.bytes.data());
    *size = source.bytes.size();
    return 1;
}

void Unmap(thandle_t, void*, toff_t) {}

// The handle is the user data registered with the handler, the same Source the file callbacks get.
int NoteError(TIFF*, void* handle, const char*, const char*, va_list) {
    SourceOf(handle).failed = true;
    return 1; // not printed
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

class TiffReader {
public:
    TiffReader(const Libtiff& tiff, std::string_view bytes, const std::string& path)
        : tiff_(tiff), source_{bytes}, path_(path) {
        TIFFOpenOptions* options = tiff.TIFFOpenOptionsAlloc();
        if (options == nullptr) {
            throw std::bad_alloc();
        }
        tiff.TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(MaxDecoderBytes));
        tiff.TIFFOpenOptionsSetErrorHandlerExtR(options, NoteError, &source_);
        tiff.TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreWarning, &source_);
        file_ = tiff.TIFFClientOpenExt(path.c_str(), "r", &source_, Read, Write, Seek, Close, Size,
                                       Map, Unmap, options);
        // libtiff has taken over the options by now, so they are freed before the check below can
        // throw.
        tiff.TIFFOpenOptionsFree(options);
        if (file_ == nullptr) {
            throw UnreadableData(path);
        }
    }
    ~TiffReader() { tiff_.TIFFClose(file_); }
    // libtiff holds the address of source_, which a copied reader would not share, and two readers
    // would close one file.
    TiffReader(const TiffReader&) = delete;
    TiffReader& operator=(const TiffReader&) = delete;

    // The first picture of the file, top row first whatever its orientation.
    Picture FirstPicture() {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (tiff_.TIFFGetField(file_, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
            tiff_.TIFFGetField(file_, TIFFTAG_IMAGELENGTH, &height) != 1) {
            throw UnreadableData(path_);
        }
        Picture picture = DecodedPicture(width, height, path_);
        // libtiff's explanation of a kind of picture it cannot convert, which is not shown.
        std::array<char, 1024> why{};
        TIFFRGBAImage image{};
        // The 1 asks libtiff to stop at the first read error instead of carrying on with damaged
        // data.
        if (tiff_.TIFFRGBAImageOK(file_, why.data()) == 0 ||
            tiff_.TIFFRGBAImageBegin(&image, file_, 1, why.data()) == 0) {
            throw UnreadableData(path_);
        }
        // Declared only once the conversion has begun, so it is ended on every way out, and before
        // the reader closes the file.
        struct End {
            const Libtiff& tiff;
            TIFFRGBAImage& image;
            ~End() { tiff.TIFFRGBAImageEnd(&image); }
        } end{tiff_, image};
        // Set after TIFFRGBAImageBegin, which resets it to bottom-left; the rows would otherwise
        // come bottom first.
        image.req_orientation = ORIENTATION_TOPLEFT;
        // At least one row, at most the whole height. A width of 4000 takes 16000 bytes a row, so
        // a band has 1048 rows, and a height of 3000 is read as 1048, 1048 and 904.
        const std::size_t band =
            std::clamp<std::size_t>(BandBytes / (4 * std::size_t{width}), 1, height);
        std::vector<std::uint32_t> words(band * width);
        for (std::uint32_t top = 0; top < height; top += static_cast<std::uint32_t>(band)) {
            const auto rows = static_cast<std::uint32_t>(std::min<std::size_t>(band, height - top));
            image.row_offset = static_cast<int>(top);
            // The flag is checked too, since libtiff may report an error and still return success.
            if (tiff_.TIFFRGBAImageGet(&image, words.data(), width, rows) == 0 || source_.failed) {
                throw UnreadableData(path_);
            }
            for (std::uint32_t y = 0; y < rows; ++y) {
                StoreRow(words.data() + std::size_t{y} * width, width,
                         picture.Row(static_cast<int>(top + y)));
            }
        }
        return picture;
    }

private:
    // libtiff's words hold red in the lowest byte, then green, blue and the alpha that it has
    // already multiplied in.
    static void StoreRow(const std::uint32_t* words, std::uint32_t width, std::uint8_t* row) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Picture rows start with blue: the word 0xFF332211 is stored as 33 22 11.
            row[3 * x] = static_cast<std::uint8_t>(TIFFGetB(words[x]));
            row[3 * x + 1] = static_cast<std::uint8_t>(TIFFGetG(words[x]));
            row[3 * x + 2] = static_cast<std::uint8_t>(TIFFGetR(words[x]));
        }
    }

    const Libtiff& tiff_;
    Source source_;
    const std::string& path_;
    TIFF* file_ = nullptr;
};

} // namespace

Picture DecodeTiff(std::string_view bytes, const std::string& path) {
    return TiffReader(LoadedLibrary<Libtiff>(path), bytes, path).FirstPicture();
}

} // namespace ternak::platform
