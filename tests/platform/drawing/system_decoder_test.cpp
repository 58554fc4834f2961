// The formats besides BMP, each made by its own Debian tool at test time (ImageMagick, cwebp,
// avifenc, heif-enc, rsvg-convert) and read by the system's decoders.

#include "common/errors.h"
#include "common/temp_folder.h"
#include "composer/picture_pixels.h"
#include "platform/drawing/picture_tools.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <sys/resource.h>
#include <vector>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

using testing::PixelAt;
using testing::TempFolder;

// 4 × 2 pixels, each of another colour, row by row from the top.
constexpr std::uint32_t Pixels[2][4] = {{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                                        {0x102030, 0x405060, 0x708090, 0x000000}};
// 16 × 16 pixels in four plain squares of 8 × 8, for the formats that keep colours only near
// what they were: top left, top right, bottom left, bottom right.
constexpr std::uint32_t Squares[4] = {0xE01010, 0x10E010, 0x1010E0, 0xF0F0F0};

std::string PpmOfPixels() {
    std::string ppm = "P6\n4 2\n255\n";
    for (const auto& row : Pixels) {
        for (const std::uint32_t rgb : row) {
            ppm +=
                {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
        }
    }
    return ppm;
}

std::string PpmOfSquares() {
    std::string ppm = "P6\n16 16\n255\n";
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::uint32_t rgb = Squares[(y / 8) * 2 + x / 8];
            ppm +=
                {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
        }
    }
    return ppm;
}

// The pixels as an SVG drawing of their own size, one square each.
std::string SvgOfPixels() {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2">)";
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%06X", Pixels[y][x]);
            svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                   R"(" width="1" height="1" fill=")" + colour + "\"/>";
        }
    }
    return svg + "</svg>";
}

// Half-transparent red, 2 × 1 pixels: on black it shows as dark red.
constexpr const char* HalfRedSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="1">)"
    R"(<rect width="2" height="1" fill="#FF0000" fill-opacity="0.5"/></svg>)";

// A picture in one format: its file, made from the others by a command.
struct Fixture {
    const char* format;
    const char* file;
    const char* command; // run in the fixtures' folder
    int tolerance;       // how far each colour byte may stray
};

// From pixels.ppm (4 × 2), squares.ppm (16 × 16), halfred.svg; the files in the order made.
const Fixture Formats[] = {
    {"PNG", "pixels.png", "convert pixels.ppm PNG24:pixels.png", 0},
    {"GIF", "pixels.gif", "convert pixels.ppm pixels.gif", 0},
    {"TIFF", "pixels.tif", "convert pixels.ppm -compress lzw pixels.tif", 0},
    {"JPEG", "squares.jpg", "convert squares.ppm -quality 100 -sampling-factor 1x1 squares.jpg", 4},
    {"WebP", "pixels.webp", "cwebp -quiet -lossless pixels.ppm -o pixels.webp", 0},
    {"AVIF", "pixels.avif", "avifenc -l pixels.png pixels.avif", 0},
    {"HEIF", "squares.heic",
     "convert squares.ppm PNG24:squares.png && heif-enc -q 95 -o squares.heic squares.png", 12},
    {"SVG", "pixels.svg", nullptr, 0},
};

// The half-transparent picture in the formats that keep transparency.
const Fixture Transparent[] = {
    {"PNG", "halfred.png", "rsvg-convert halfred.svg -o halfred.png", 2},
    {"WebP", "halfred.webp", "cwebp -quiet -lossless -exact halfred.png -o halfred.webp", 2},
    {"AVIF", "halfred.avif", "avifenc -l halfred.png halfred.avif", 2},
    {"HEIF", "halfred.heic", "heif-enc -L -o halfred.heic halfred.png", 12},
    {"SVG", "halfred.svg", nullptr, 2},
};

class SystemDecoder : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        folder_->Write("pixels.ppm", PpmOfPixels());
        folder_->Write("squares.ppm", PpmOfSquares());
        folder_->Write("pixels.svg", SvgOfPixels());
        folder_->Write("halfred.svg", HalfRedSvg);
        for (const auto& fixtures :
             {std::span<const Fixture>(Formats), std::span<const Fixture>(Transparent)}) {
            for (const Fixture& fixture : fixtures) {
                if (fixture.command != nullptr) {
                    const std::string command = "cd '" + folder_->Path("") + "' && (" +
                                                fixture.command + ") >/dev/null 2>&1";
                    ASSERT_EQ(std::system(command.c_str()), 0) << fixture.command;
                }
            }
        }
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    static std::string Path(const std::string& name) { return folder_->Path(name); }
    static std::string Bytes(const std::string& name) { return folder_->Read(name); }
    static std::string Write(const std::string& name, const std::string& bytes) {
        return folder_->Write(name, bytes);
    }

    // The picture in `bytes` as the decoder reads a file of that name.
    static Picture Decode(const std::string& bytes, const std::string& name) {
        const std::size_t dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
        return decoder_->Decode(bytes, extension, Path(name));
    }

    // The decoder's message for these bytes under that name; "(read)" when it reads them.
    static std::string ErrorOf(const std::string& bytes, const std::string& name) {
        try {
            Decode(bytes, name);
        } catch (const Error& error) {
            return error.what();
        }
        return "(read)";
    }

    static inline TempFolder* folder_ = nullptr;
    static inline const std::unique_ptr<PictureDecoder> decoder_ = SystemPictureDecoder();
};

// Whether each colour byte of `actual` lies within `tolerance` of `expected`'s.
::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>(actual >> shift & 0xFF);
        const int e = static_cast<int>(expected >> shift & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return ::testing::AssertionFailure()
                   << std::hex << actual << " is not within " << std::dec << tolerance << " of "
                   << std::hex << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

void ExpectFixturePixels(const Picture& picture, const Fixture& fixture) {
    ASSERT_EQ(picture.BitsPerPixel(), 24);
    if (std::string(fixture.file).starts_with("squares")) {
        ASSERT_EQ(picture.Width(), 16);
        ASSERT_EQ(picture.Height(), 16);
        // The middle of each square, away from the edges lossy coding blurs.
        EXPECT_TRUE(Near(PixelAt(picture, 4, 4), Squares[0], fixture.tolerance));
        EXPECT_TRUE(Near(PixelAt(picture, 11, 4), Squares[1], fixture.tolerance));
        EXPECT_TRUE(Near(PixelAt(picture, 4, 11), Squares[2], fixture.tolerance));
        EXPECT_TRUE(Near(PixelAt(picture, 11, 11), Squares[3], fixture.tolerance));
        return;
    }
    ASSERT_EQ(picture.Width(), 4);
    ASSERT_EQ(picture.Height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_TRUE(Near(PixelAt(picture, x, y), Pixels[y][x], fixture.tolerance))
                << "at " << x << ", " << y;
        }
    }
}

TEST_F(SystemDecoder, ReadsEachFormatIntoItsPixels) {
    for (const Fixture& fixture : Formats) {
        SCOPED_TRACE(fixture.format);
        ExpectFixturePixels(Decode(Bytes(fixture.file), fixture.file), fixture);
    }
}

TEST_F(SystemDecoder, TellsEachFormatByItsContentWithoutAnExtension) {
    for (const Fixture& fixture : Formats) {
        SCOPED_TRACE(fixture.format);
        ExpectFixturePixels(Decode(Bytes(fixture.file), "noextension"), fixture);
    }
}

TEST_F(SystemDecoder, ShowsTransparentPartsOnBlack) {
    for (const Fixture& fixture : Transparent) {
        SCOPED_TRACE(fixture.format);
        const Picture picture = Decode(Bytes(fixture.file), fixture.file);
        ASSERT_EQ(picture.Width(), 2);
        ASSERT_EQ(picture.Height(), 1);
        EXPECT_TRUE(Near(PixelAt(picture, 1, 0), 0x800000, fixture.tolerance));
    }
}

TEST_F(SystemDecoder, ReadsCmykJpegsAndTiffsStoredBottomUp) {
    const std::string command = "cd '" + Path("") +
                                "' && convert squares.ppm -colorspace CMYK -quality 100 cmyk.jpg "
                                "&& convert pixels.ppm -orient bottom-left bottom-up.tif";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ExpectFixturePixels(Decode(Bytes("cmyk.jpg"), "cmyk.jpg"), {"JPEG", "squares", nullptr, 8});
    // The rows were written as they stand and marked as stored from the bottom up.
    const Picture bottomUp = Decode(Bytes("bottom-up.tif"), "bottom-up.tif");
    ASSERT_EQ(bottomUp.Height(), 2);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(PixelAt(bottomUp, x, 0), Pixels[1][x]);
        EXPECT_EQ(PixelAt(bottomUp, x, 1), Pixels[0][x]);
    }
}

// The kinds of BMP the composer leaves to the decoders, made by ImageMagick.
const Fixture OtherBmps[] = {
    {"4-bit palette", "palette4.bmp", "convert pixels.ppm -type Palette BMP3:palette4.bmp", 0},
    {"8-bit run lengths", "rle8.bmp",
     "convert pixels.ppm -type Palette -compress RLE BMP3:rle8.bmp", 0},
    {"OS/2 header, 4-bit palette", "os2.bmp", "convert pixels.ppm -type Palette BMP2:os2.bmp", 0},
    {"OS/2 header, 24 bits", "os2_24.bmp", "convert pixels.ppm -type TrueColor BMP2:os2_24.bmp", 0},
};

TEST_F(SystemDecoder, ReadsTheKindsOfBmpTheComposerLeavesToIt) {
    for (const Fixture& fixture : OtherBmps) {
        SCOPED_TRACE(fixture.format);
        const std::string command = "cd '" + Path("") + "' && " + fixture.command;
        ASSERT_EQ(std::system(command.c_str()), 0);
        ExpectFixturePixels(Decode(Bytes(fixture.file), fixture.file), fixture);
        ExpectFixturePixels(Decode(Bytes(fixture.file), "noextension"), fixture);
        const std::string whole = Bytes(fixture.file);
        EXPECT_EQ(ErrorOf(whole.substr(0, whole.size() - 4), "cut.bmp"),
                  '"' + Path("cut.bmp") + "\": Unable to read image data");
    }
    // 16 bits a pixel, in colours that 5 and 6 bits hold exactly: black, white and the primaries.
    Write("primaries.ppm", std::string("P6\n4 1\n255\n\xFF\xFF\0\0\xFF\xFF\xFF\0\xFF\0\0\0", 23));
    for (const char* subtype : {"RGB565", "RGB555"}) {
        SCOPED_TRACE(subtype);
        const std::string command = "cd '" + Path("") +
                                    "' && convert primaries.ppm -define bmp:subtype=" + subtype +
                                    " BMP:sixteen.bmp";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_EQ(Bytes("sixteen.bmp")[28], 16) << "bits per pixel";
        const Picture sixteen = Decode(Bytes("sixteen.bmp"), "sixteen.bmp");
        ASSERT_EQ(sixteen.Width(), 4);
        const std::uint32_t expected[] = {0xFFFF00, 0x00FFFF, 0xFF00FF, 0x000000};
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(PixelAt(sixteen, x, 0), expected[x]) << "at " << x;
        }
    }
    // One bit a pixel: black where the bitmap has a 1.
    Write("bits.pbm", "P1\n4 2\n1 0 1 0\n0 1 0 1\n");
    const std::string command =
        "cd '" + Path("") + "' && convert bits.pbm -type Bilevel BMP3:bits.bmp";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(Bytes("bits.bmp")[28], 1) << "bits per pixel";
    const Picture bits = Decode(Bytes("bits.bmp"), "bits.bmp");
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(PixelAt(bits, x, y), (x + y) % 2 == 0 ? 0u : 0xFFFFFFu) << x << ", " << y;
        }
    }
}

TEST_F(SystemDecoder, PlacesAGifsFirstPictureOnItsCanvas) {
    // A canvas of 4 x 2 with a palette of red and blue, and a picture of 2 x 1 at (1, 1): a red
    // and a blue pixel (codes clear, 0, 1, end).
    const std::string gif("GIF89a\x04\0\x02\0\x80\0\0"
                          "\xFF\0\0\0\0\xFF"
                          ",\x01\0\x01\0\x02\0\x01\0\0"
                          "\x02\x02\x44\x0A\0;",
                          35);
    const Picture picture = Decode(gif, "placed.gif");
    ASSERT_EQ(picture.Width(), 4);
    ASSERT_EQ(picture.Height(), 2);
    const std::uint32_t expected[2][4] = {{0, 0, 0, 0}, {0, 0xFF0000, 0x0000FF, 0}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(PixelAt(picture, x, y), expected[y][x]) << "at " << x << ", " << y;
        }
    }
}

TEST_F(SystemDecoder, SpendsNoMemoryOnACanvasBeyondItsPicture) {
    // Found by fuzzing: 43 bytes, a canvas of 13620 x 57140 pixels (2.3 GB of rows) holding an
    // interlaced picture of 8 x 2. Only the picture's rows may take memory.
    const std::string gif("\x47\x49\x46\x38\x39\x61\x34\x35\x34\xDF\x7A\x2C\x00\x2C\x10"
                          "\x00\x00\x00\x08\x00\x02\x00\x40\x02\x0A\x84\x13\x13\x13\x00"
                          "\x00\x00\x00\x00\x00\x00\x13\x72\x65\x25\x94\x00\x3B",
                          43);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const Picture picture = Decode(gif, "canvas.gif");
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(picture.Width(), 13620);
    EXPECT_EQ(picture.Height(), 57140);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "kilobytes";
}

TEST_F(SystemDecoder, ReadsATiffInBandsAsAWholePng) {
    // Wide enough that its rows are converted in several bands.
    const std::string command = "cd '" + Path("") +
                                "' && convert -size 4100x1100 gradient:red-blue -type TrueColor "
                                "wide.png && convert wide.png -compress lzw wide.tif";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const Picture tiff = Decode(Bytes("wide.tif"), "wide.tif");
    const Picture png = Decode(Bytes("wide.png"), "wide.png");
    EXPECT_TRUE(testing::SamePixels(tiff, png));
}

TEST_F(SystemDecoder, RefusesWhatItCannotRead) {
    const std::string unreadable = "\": Unable to read image data";
    for (std::size_t i = 0; i < std::size(Formats); ++i) {
        const Fixture& fixture = Formats[i];
        SCOPED_TRACE(fixture.format);
        const std::string whole = Bytes(fixture.file);
        const std::string name = fixture.file;
        const std::string extension = name.substr(name.rfind('.'));

        const std::string truncated = "truncated" + extension;
        EXPECT_EQ(ErrorOf(whole.substr(0, whole.size() / 2), truncated),
                  '"' + Path(truncated) + unreadable);
        // The format's mark, then bytes of no picture.
        const std::string corrupt = "corrupt" + extension;
        std::string damaged = whole.substr(0, 16) + std::string(whole.size(), '\xA5');
        EXPECT_EQ(ErrorOf(damaged, corrupt), '"' + Path(corrupt) + unreadable);
        EXPECT_EQ(ErrorOf("", "empty" + extension), '"' + Path("empty" + extension) + unreadable);
        // The extension picks the reader, whatever the content says. (libheif, the reader of
        // HEIF, reads AVIF files too: they are one container.)
        const Fixture& other = Formats[(i + 2) % std::size(Formats)];
        const std::string other_name = other.file;
        const std::string lying = "lying" + other_name.substr(other_name.rfind('.'));
        EXPECT_EQ(ErrorOf(whole, lying), '"' + Path(lying) + unreadable);
    }
}

TEST_F(SystemDecoder, NamesWhatItDoesNotKnow) {
    EXPECT_EQ(ErrorOf(Bytes("pixels.png"), "pixels.xyz"), "Unknown picture extension");
    EXPECT_EQ(ErrorOf("hello, no picture here", "noextension"), "Unknown picture format");
    EXPECT_EQ(ErrorOf("", "noextension"), "Unknown picture format");
    // The BMP reader takes what begins as a BMP does, and fails on this one.
    EXPECT_EQ(ErrorOf("BM and no more", "palette.bmp"),
              '"' + Path("palette.bmp") + "\": Unable to read image data");
    EXPECT_EQ(ErrorOf("BM and no more", "noextension"),
              '"' + Path("noextension") + "\": Unable to read image data");
}

// Headers that claim pictures beyond the decoders' limit of 32768 × 32768 pixels, or beyond the
// memory there is, followed by no pixels.
std::string GifHeader(int width, int height) {
    std::string gif = "GIF89a";
    gif += {static_cast<char>(width),
            static_cast<char>(width >> 8),
            static_cast<char>(height),
            static_cast<char>(height >> 8),
            '\0',
            '\0',
            '\0'};
    // An image of the same size at (0, 0), two colours' worth of code size, and nothing after.
    gif += {',',
            0,
            0,
            0,
            0,
            static_cast<char>(width),
            static_cast<char>(width >> 8),
            static_cast<char>(height),
            static_cast<char>(height >> 8),
            0,
            2};
    return gif;
}

std::string JpegHeader(int width, int height) {
    // Start of image, then a baseline frame header of three components.
    std::string jpeg = "\xFF\xD8\xFF\xC0";
    jpeg += {0,
             17,
             8,
             static_cast<char>(height >> 8),
             static_cast<char>(height),
             static_cast<char>(width >> 8),
             static_cast<char>(width),
             3};
    for (char component = 1; component <= 3; ++component) {
        jpeg += {component, 0x11, 0};
    }
    // The start of the scan, where the header ends.
    jpeg += {'\xFF', '\xDA', 0, 12, 3, 1, 0, 2, 0, 3, 0, 0, 63, 0};
    return jpeg;
}

TEST_F(SystemDecoder, RefusesAPictureTooLargeBeforeItsPixels) {
    // Beyond the limit: refused from the header, however much memory there is. (A picture within
    // it that the memory cannot hold is LoadWallpaper's test.)
    EXPECT_EQ(ErrorOf(GifHeader(65535, 65535), "huge.gif"),
              '"' + Path("huge.gif") + "\" is too large a picture");
    EXPECT_EQ(ErrorOf(JpegHeader(65500, 65500), "huge.jpg"),
              '"' + Path("huge.jpg") + "\" is too large a picture");
    const std::string hugeSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40000" height="40000"/>)";
    EXPECT_EQ(ErrorOf(hugeSvg, "huge.svg"), '"' + Path("huge.svg") + "\" is too large a picture");
}

TEST_F(SystemDecoder, DrawsAnSvgWithoutASizeAtItsViewBoxOrTheDefault) {
    const Picture viewBox = Decode(
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 20"><rect width="30" height="20" fill="#00FF00"/></svg>)",
        "viewbox.svg");
    EXPECT_EQ(viewBox.Width(), 30);
    EXPECT_EQ(viewBox.Height(), 20);
    EXPECT_EQ(PixelAt(viewBox, 29, 19), 0x00FF00u);
    const Picture bare = Decode(R"(<svg xmlns="http://www.w3.org/2000/svg"/>)", "bare.svg");
    EXPECT_EQ(bare.Width(), 1920);
    EXPECT_EQ(bare.Height(), 1080);
}

TEST_F(SystemDecoder, ListsBmpAndTheExtensionsItReads) {
    const std::vector<std::string> extensions = PictureFileExtensions();
    for (const char* expected : {"bmp", "jpg", "jpeg", "png", "gif", "tif", "tiff", "webp", "avif",
                                 "heic", "heif", "svg"}) {
        EXPECT_NE(std::ranges::find(extensions, expected), extensions.end()) << expected;
    }
    for (const std::string& extension : extensions) {
        if (extension != "bmp") {
            EXPECT_NE(ErrorOf("no picture", "file." + extension), "Unknown picture extension")
                << extension;
        }
    }
}

} // namespace
} // namespace ternak::platform
