/*
 * Holds the table of picture formats and finds an entry by file name extension or by a file's
 * first bytes. Each entry joins a name, its extensions, a test of the content and a decoder, so a
 * caller that has found a format can decode with it directly. The tests look only at signatures
 * near the start and decode nothing, so a file that passes may still fail in its decoder.
 */
#include "platform/drawing/picture_formats.h"

#include "platform/drawing/format_decoders.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ternak::platform {
namespace {

using namespace std::string_view_literals;

bool IsJpeg(std::string_view bytes) {
    return bytes.starts_with("\xFF\xD8\xFF"sv);
}

bool IsPng(std::string_view bytes) {
    return bytes.starts_with("\x89PNG\r\n\x1A\n"sv);
}

bool IsGif(std::string_view bytes) {
    return bytes.starts_with("GIF87a"sv) || bytes.starts_with("GIF89a"sv);
}

// The sv suffix keeps the zero bytes: as a plain C string, "MM\0*" would end after "MM" and match
// far too much.
bool IsTiff(std::string_view bytes) {
    // Classic and BigTIFF, in either byte order.
    return bytes.starts_with("II*\0"sv) || bytes.starts_with("MM\0*"sv) ||
           bytes.starts_with("II+\0"sv) || bytes.starts_with("MM\0+"sv);
}

bool IsWebp(std::string_view bytes) {
    // Bytes 4 to 7 hold the RIFF chunk's size and are not compared. The length test comes first
    // because substr throws when it starts past the end.
    return bytes.size() >= 12 && bytes.starts_with("RIFF"sv) && bytes.substr(8, 4) == "WEBP"sv;
}

// The brands of an ISO media file's leading file type box: the major one and the compatible
// ones, four letters each; none when the file does not begin with that box.
std::vector<std::string_view> IsoBrands(std::string_view bytes) {
    // 16 bytes cover the box's size, its type, the major brand and the minor version.
    if (bytes.size() < 16 || bytes.substr(4, 4) != "ftyp"sv) {
        return {};
    }
    std::uint32_t boxSize = 0;
    for (int i = 0; i < 4; ++i) {
        // The size is big-endian: 00 00 00 18 gives 24. Without the cast, a byte from 0x80 up
        // could be sign-extended and spoil the higher bits.
        boxSize = (boxSize << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    }
    // A box claiming more than the data holds is cut to the data. With a size of 24, compatible
    // brands are read at 16 and 20; with one below 20, only the major brand is left.
    const std::size_t end = std::min<std::size_t>(boxSize, bytes.size());
    std::vector<std::string_view> brands{bytes.substr(8, 4)};
    for (std::size_t at = 16; at + 4 <= end; at += 4) {
        brands.push_back(bytes.substr(at, 4));
    }
    return brands;
}

bool HasBrand(std::string_view bytes, std::initializer_list<std::string_view> wanted) {
    const std::vector<std::string_view> brands = IsoBrands(bytes);
    return std::ranges::any_of(brands, [&](std::string_view brand) {
        return std::ranges::find(wanted, brand) != wanted.end();
    });
}

bool IsAvif(std::string_view bytes) {
    return HasBrand(bytes, {"avif"sv, "avis"sv});
}

bool IsHeif(std::string_view bytes) {
    // An AVIF file names the general image brands too.
    return !IsAvif(bytes) && HasBrand(bytes, {"heic"sv, "heix"sv, "heim"sv, "heis"sv, "hevc"sv,
                                              "hevx"sv, "mif1"sv, "msf1"sv});
}

bool IsSvg(std::string_view bytes) {
    // Text beginning with markup, an XML declaration or a comment perhaps, with an <svg element
    // early on.
    const std::string_view start = bytes.substr(0, 4096);
    // A UTF-8 byte order mark is three bytes long and is stepped over before blanks are skipped.
    const std::size_t first =
        start.find_first_not_of(" \t\r\n"sv, start.starts_with("\xEF\xBB\xBF"sv) ? 3 : 0);
    return first != std::string_view::npos && start[first] == '<' &&
           start.find("<svg"sv) != std::string_view::npos;
}

// The table below keeps only spans of these arrays, so they need to live as long as it does.
constexpr std::array JpegExtensions{"jpg"sv, "jpeg"sv, "jpe"sv, "jfif"sv};
constexpr std::array PngExtensions{"png"sv};
constexpr std::array GifExtensions{"gif"sv};
constexpr std::array TiffExtensions{"tif"sv, "tiff"sv};
constexpr std::array WebpExtensions{"webp"sv};
constexpr std::array AvifExtensions{"avif"sv};
constexpr std::array HeifExtensions{"heic"sv, "heif"sv, "hif"sv};
constexpr std::array SvgExtensions{"svg"sv};

// A search by content takes the first entry that matches. IsHeif rules out AVIF itself, so those
// two do not depend on their order here.
constexpr std::array Formats{
    PictureFormat{"JPEG", JpegExtensions, IsJpeg, DecodeJpeg},
    PictureFormat{"PNG", PngExtensions, IsPng, DecodePng},
    PictureFormat{"GIF", GifExtensions, IsGif, DecodeGif},
    PictureFormat{"TIFF", TiffExtensions, IsTiff, DecodeTiff},
    PictureFormat{"WebP", WebpExtensions, IsWebp, DecodeWebp},
    PictureFormat{"AVIF", AvifExtensions, IsAvif, DecodeAvif},
    PictureFormat{"HEIF", HeifExtensions, IsHeif, DecodeHeif},
    PictureFormat{"SVG", SvgExtensions, IsSvg, DecodeSvg},
};

} // namespace

std::span<const PictureFormat> PictureFormats() {
    return Formats;
}

// The comparison is exact: "jpg" finds JPEG, while "JPG" and ".jpg" find nothing.
const PictureFormat* FormatOfExtension(std::string_view extension) {
    const auto found = std::ranges::find_if(Formats, [&](const PictureFormat& format) {
        return std::ranges::find(format.extensions, extension) != format.extensions.end();
    });
    // The pointer leads into the static table, so it stays valid and is not the caller's to free.
    return found != Formats.end() ? &*found : nullptr;
}

const PictureFormat* FormatOfContent(std::string_view bytes) {
    const auto found = std::ranges::find_if(
        Formats, [&](const PictureFormat& format) { return format.recognises(bytes); });
    return found != Formats.end() ? &*found : nullptr;
}

} // namespace ternak::platform
