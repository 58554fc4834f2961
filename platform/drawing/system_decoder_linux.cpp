#include "common/errors.h"
#include "platform/drawing/format_decoders.h"
#include "platform/drawing/picture_formats.h"
#include "platform/drawing/picture_tools.h"
#include "platform/system/quiet_stderr.h"

namespace ternak::platform {
namespace {

// Picks the format by the extension, or by the content when there is none, and hands the bytes
// to its reader: the BMP reader, or the reader through the format's library.
class FormatLibraryDecoder : public PictureDecoder {
public:
    Picture Decode(std::string_view bytes, std::string_view extension,
                   const std::string& path) const override {
        // The composer reads uncompressed 24- and 32-bit BMP files; only other kinds come here.
        if (extension == "bmp" || (extension.empty() && bytes.starts_with("BM"))) {
            return DecodeBmp(bytes, path);
        }
        const PictureFormat* format =
            extension.empty() ? FormatOfContent(bytes) : FormatOfExtension(extension);
        if (format == nullptr) {
            throw Error(extension.empty() ? MessageId::UnknownPictureFormat
                                          : MessageId::UnknownPictureExtension);
        }
        // Some libraries, or the codecs under them, print their complaints about a broken file
        // to stderr themselves, beside the error raised here that says what went wrong.
        const QuietStderr quiet;
        return format->decode(bytes, path);
    }
};

} // namespace

std::unique_ptr<PictureDecoder> SystemPictureDecoder() {
    return std::make_unique<FormatLibraryDecoder>();
}

std::vector<std::string> PictureFileExtensions() {
    std::vector<std::string> extensions{"bmp"};
    for (const PictureFormat& format : PictureFormats()) {
        extensions.insert(extensions.end(), format.extensions.begin(), format.extensions.end());
    }
    return extensions;
}

} // namespace ternak::platform
