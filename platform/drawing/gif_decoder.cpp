#include "platform/drawing/decoded_picture.h"
#include "platform/drawing/format_decoders.h"
#include "platform/drawing/format_library.h"
#include "platform/system/shared_library.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <vector>

namespace ternak::platform {
namespace {

constexpr int GraphicsControl = 0xF9;
constexpr int NoTransparency = -1;

// giflib's record by record reader, so that only the first picture of an animation is decoded.
struct Giflib {
    SharedLibrary library{TERNAK_LIBGIF};
    TERNAK_LIBRARY_FUNCTION(DGifOpen);
    TERNAK_LIBRARY_FUNCTION(DGifGetRecordType);
    TERNAK_LIBRARY_FUNCTION(DGifGetImageDesc);
    TERNAK_LIBRARY_FUNCTION(DGifGetLine);
    TERNAK_LIBRARY_FUNCTION(DGifGetExtension);
    TERNAK_LIBRARY_FUNCTION(DGifGetExtensionNext);
    TERNAK_LIBRARY_FUNCTION(DGifCloseFile);
};

// The file's bytes, handed to giflib as it asks for them.
struct Source {
    std::string_view bytes;
    std::size_t at = 0;
};

int ReadSource(GifFileType* file, GifByteType* into, int wanted) {
    Source& source = *static_cast<Source*>(file->UserData);
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(wanted, 0)), source.bytes.size() - source.at);
    std::memcpy(into, source.bytes.data() + source.at, count);
    source.at += count;
    return static_cast<int>(count);
}

class GifReader {
public:
    GifReader(const Giflib& gif, std::string_view bytes, const std::string& path)
        : gif_(gif), source_{bytes}, path_(path) {
        int error = 0;
        file_ = gif.DGifOpen(&source_, ReadSource, &error);
        if (file_ == nullptr) {
            throw UnreadableData(path);
        }
    }
    ~GifReader() { gif_.DGifCloseFile(file_, nullptr); }
    GifReader(const GifReader&) = delete;
    GifReader& operator=(const GifReader&) = delete;

    // The first picture of the file on a canvas of the file's size, black where it leaves the
    // canvas uncovered and where it is transparent.
    Picture FirstPicture() {
        int transparent = NoTransparency;
        for (;;) {
            GifRecordType record = UNDEFINED_RECORD_TYPE;
            Check(gif_.DGifGetRecordType(file_, &record));
            if (record == IMAGE_DESC_RECORD_TYPE) {
                Check(gif_.DGifGetImageDesc(file_));
                return Frame(transparent);
            }
            if (record == EXTENSION_RECORD_TYPE) {
                transparent = SkipExtension(transparent);
            } else if (record == TERMINATE_RECORD_TYPE) {
                throw UnreadableData(path_); // no picture in the file
            }
        }
    }

private:
    void Check(int result) const {
        if (result == GIF_ERROR) {
            throw UnreadableData(path_);
        }
    }

    // Reads past an extension. A graphics control extension sets the transparent colour of the
    // picture that follows it; any other leaves `transparent` as it was.
    int SkipExtension(int transparent) {
        int code = 0;
        GifByteType* block = nullptr;
        Check(gif_.DGifGetExtension(file_, &code, &block));
        if (code == GraphicsControl && block != nullptr && block[0] >= 4) {
            transparent = (block[1] & 1) != 0 ? block[4] : NoTransparency;
        }
        while (block != nullptr) {
            Check(gif_.DGifGetExtensionNext(file_, &block));
        }
        return transparent;
    }

    Picture Frame(int transparent) {
        const GifImageDesc& frame = file_->Image;
        CheckDecodedSize(frame.Width, frame.Height, path_);
        const bool screenless = file_->SWidth <= 0 || file_->SHeight <= 0;
        Picture picture =
            DecodedPicture(screenless ? frame.Left + frame.Width : file_->SWidth,
                           screenless ? frame.Top + frame.Height : file_->SHeight, path_);
        const ColorMapObject* colours =
            frame.ColorMap != nullptr ? frame.ColorMap : file_->SColorMap;
        std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
        // The canvas is black already; a file may give it a size far beyond its picture's, which
        // costs nothing as long as only the picture's rows are written.
        for (int i = 0; i < frame.Height; ++i) {
            Check(gif_.DGifGetLine(file_, line.data(), frame.Width));
            const int y = frame.Top + (frame.Interlace ? InterlacedRow(i, frame.Height) : i);
            if (y < picture.Height()) {
                StoreLine(line, frame.Left, colours, transparent, picture.Row(y), picture.Width());
            }
        }
        return picture;
    }

    // The row of the `index`th line stored of an interlaced picture: every 8th row from 0, every
    // 8th from 4, every 4th from 2, every 2nd from 1.
    static int InterlacedRow(int index, int height) {
        static constexpr int Starts[] = {0, 4, 2, 1};
        static constexpr int Steps[] = {8, 8, 4, 2};
        int before = 0;
        for (int pass = 0; pass < 4; ++pass) {
            const int count =
                height > Starts[pass] ? (height - Starts[pass] + Steps[pass] - 1) / Steps[pass] : 0;
            if (index < before + count) {
                return Starts[pass] + (index - before) * Steps[pass];
            }
            before += count;
        }
        return height; // beyond the picture; there are no more lines than rows
    }

    static void StoreLine(const std::vector<GifPixelType>& line, int left,
                          const ColorMapObject* colours, int transparent, std::uint8_t* row,
                          int width) {
        for (std::size_t i = 0; i < line.size() && left + static_cast<int>(i) < width; ++i) {
            const int index = line[i];
            if (colours == nullptr || index >= colours->ColorCount || index == transparent) {
                continue; // left black
            }
            const GifColorType& colour = colours->Colors[index];
            std::uint8_t* pixel = row + 3 * (left + static_cast<int>(i));
            pixel[0] = colour.Blue;
            pixel[1] = colour.Green;
            pixel[2] = colour.Red;
        }
    }

    const Giflib& gif_;
    Source source_;
    const std::string& path_;
    GifFileType* file_ = nullptr;
};

} // namespace

Picture DecodeGif(std::string_view bytes, const std::string& path) {
    return GifReader(LoadedLibrary<Giflib>(path), bytes, path).FirstPicture();
}

} // namespace ternak::platform
