/*
 * Loads pictures through LoadWallpaper and writes them with SaveBmp, using files built in a
 * temporary folder. Load and ErrorOf wrap the call for its two outcomes, a picture or a message,
 * and BmpBytes builds headers whose dimensions need not match the pixels that follow. The save
 * test closes the circle: what SaveBmp wrote is loaded again under a .bmp name and compared with
 * the picture in memory.
 */
#include "common/errors.h"
#include "common/spare_memory_limit.h"
#include "composer/bmp_writer.h"
#include "composer/wallpaper_picture.h"
#include "picture_fixture.h"
#include "platform/drawing/picture_tools.h"

#include <cstddef>
#include <filesystem>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::PixelAt;
using testing::PlainPicture;
using testing::SamePixels;
using testing::SpareMemoryLimit;
using testing::TempFolder;
using testing::WritePicture;

// The formats besides BMP as the system reads them.
Picture Load(const std::string& path) {
    return LoadWallpaper(path, *platform::SystemPictureDecoder());
}

// Only Error is caught: another exception, such as a failed allocation passed on unchanged, fails
// the test. "(loaded)" equals none of the expected messages.
std::string ErrorOf(const std::string& path) {
    try {
        Load(path);
    } catch (const Error& error) {
        return error.what();
    }
    return "(loaded)";
}

// A BMP header of the given size and depth followed by `dataBytes` bytes of pixels.
std::string BmpBytes(std::int32_t width, std::int32_t height, int bits, std::size_t dataBytes) {
    // A 14-byte file header and a 40-byte info header; the pixels start right after them at 54.
    std::string bytes(54, '\0');
    // BMP stores numbers low byte first: 54 becomes 36 00 00 00 in hexadecimal.
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<std::uint32_t>(54 + dataBytes));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = static_cast<char>(bits);
    return bytes + std::string(dataBytes, '\x7f');
}

TEST(LoadWallpaper, ReadsQtsBmpRowsInTheirPlaces) {
    TempFolder folder;
    // Five pixels take 15 bytes and BMP pads the row to 16; Qt's rows are stored bottom-up and the
    // colours as blue, green, red. Marked pixels in opposite corners show a mistake in padding,
    // row order or colour order.
    QImage source(5, 3, QImage::Format_RGB888);
    source.fill(Qt::white);
    source.setPixelColor(0, 0, QColor(255, 0, 0));
    source.setPixelColor(4, 2, QColor(0, 0, 255));
    const std::string path = folder.Path("wall.BMP");
    ASSERT_TRUE(source.save(QString::fromStdString(path), "BMP"));

    const Picture picture = Load(path);
    ASSERT_EQ(picture.Width(), 5);
    ASSERT_EQ(picture.Height(), 3);
    EXPECT_EQ(picture.BitsPerPixel(), 24);
    EXPECT_EQ(PixelAt(picture, 0, 0), 0xFF0000u);
    EXPECT_EQ(PixelAt(picture, 4, 2), 0x0000FFu);
    EXPECT_EQ(PixelAt(picture, 2, 1), 0xFFFFFFu);
}

TEST(LoadWallpaper, ReadsOtherFormatsAndFilesWithoutExtension) {
    TempFolder folder;
    const std::string png = WritePicture(folder, "wall.png", 4, 4, "PNG", QColor(10, 20, 30));
    EXPECT_EQ(PixelAt(Load(png), 3, 3), 0x0A141Eu);
    // Without an extension the content decides, so the PNG is still loaded.
    std::filesystem::copy(png, folder.Path("noextension"));
    const Picture picture = Load(folder.Path("noextension"));
    EXPECT_EQ(picture.Width(), 4);
    EXPECT_EQ(picture.Height(), 4);
}

TEST(LoadWallpaper, ExplainsWhatItCannotRead) {
    TempFolder folder;
    const std::string png = WritePicture(folder, "wall.png", 4, 4, "PNG");
    std::filesystem::copy(png, folder.Path("png.bmp"));
    folder.Write("notes.xyz", "hello");
    folder.Write("garbage", "hello, no picture here");
    // A row of 100 pixels takes 300 bytes, so 30,000 are promised and 50 are there.
    folder.Write("truncated.bmp", BmpBytes(100, 100, 24, 50));
    // Rows of 196,608 bytes times 65,535 give 12,884,705,280, more than 32 bits can hold; the
    // answer must be the same as for the short file.
    folder.Write("huge.bmp", BmpBytes(65535, 65535, 24, 300));
    folder.Write("empty.bmp", BmpBytes(0, 0, 24, 0));
    std::filesystem::create_directory(folder.Path("folder.bmp"));

    EXPECT_EQ(ErrorOf(folder.Path("missing.bmp")),
              "Unable to open file \"" + folder.Path("missing.bmp") + "\"");
    EXPECT_EQ(ErrorOf(""), "Unable to open file \"\"");
    EXPECT_EQ(ErrorOf(folder.Path("folder.bmp")),
              "Unable to open file \"" + folder.Path("folder.bmp") + "\"");
    EXPECT_EQ(ErrorOf(folder.Path("notes.xyz")), "Unknown picture extension");
    EXPECT_EQ(ErrorOf(folder.Path("garbage")), "Unknown picture format");
    EXPECT_EQ(ErrorOf(folder.Path("truncated.bmp")),
              '"' + folder.Path("truncated.bmp") + "\" is not a complete BMP picture");
    EXPECT_EQ(ErrorOf(folder.Path("huge.bmp")),
              '"' + folder.Path("huge.bmp") + "\" is not a complete BMP picture");
    // Left to the system's decoders, which give their own reason.
    EXPECT_EQ(ErrorOf(folder.Path("png.bmp")).rfind('"' + folder.Path("png.bmp") + "\": ", 0), 0u);
    // rfind with position 0 can match at the start only, so this tests a prefix and leaves the
    // decoder's own reason open.
    EXPECT_EQ(ErrorOf(folder.Path("empty.bmp")).rfind('"' + folder.Path("empty.bmp") + "\": ", 0),
              0u);
}

// The 24 passed with the GIF literal is its byte count, needed because the literal contains zeros
// that would otherwise end it. 20000 is 0x4E20, stored low byte first.
TEST(LoadWallpaper, ReportsAPictureWhoseRowsDoNotFitInMemory) {
    if (const char* why = testing::SpareMemoryLimitUnusable()) {
        GTEST_SKIP() << why;
    }
    TempFolder folder;
    // A GIF header of 20000 x 20000 pixels and nothing after: within the decoders' limit, but
    // their 24-bit rows take 1.2 GB.
    const std::string path = folder.Write(
        "large.gif",
        std::string("GIF89a\x20\x4E\x20\x4E\0\0\0,\0\0\0\0\x20\x4E\x20\x4E\0\x02", 24));
    // Declared outside the block, so the limit is lifted before the result is compared and
    // reported.
    std::string error;
    {
        const SpareMemoryLimit limit(std::size_t{200} << 20);
        // An ASSERT, because without the limit the load would really ask for 1.2 GB.
        ASSERT_TRUE(limit.Applied());
        error = ErrorOf(path);
    }
    EXPECT_EQ(error, '"' + path + "\" is too large a picture");
}

TEST(SaveBmp, WritesAPictureWhateverTheExtensionAndReadsBackTheSame) {
    TempFolder folder;
    // Pixel 6 of a row starts at byte 6 * 3 = 18, in the order blue, green, red: 50, 100 and 200
    // are 0x32, 0x64 and 0xC8.
    Picture picture = PlainPicture(7, 2, 24, 0x010203);
    picture.Row(1)[18] = 50; // (6, 1) becomes 0xC86432
    picture.Row(1)[19] = 100;
    picture.Row(1)[20] = 200;
    SaveBmp(picture, folder.Path("out.png"));
    EXPECT_EQ(folder.Read("out.png").substr(0, 2), "BM");
    // Byte 28 of the file holds the bits per pixel.
    EXPECT_EQ(folder.Read("out.png")[28], 24);
    // The decoder follows the extension, so the file reads back under a .bmp name.
    std::filesystem::copy(folder.Path("out.png"), folder.Path("out.bmp"));
    const Picture back = Load(folder.Path("out.bmp"));
    EXPECT_TRUE(SamePixels(back, picture));
    EXPECT_EQ(PixelAt(back, 6, 1), 0xC86432u);

    const Picture wide = PlainPicture(3, 3, 32, 0x090807);
    SaveBmp(wide, folder.Path("wide.bmp"));
    EXPECT_EQ(folder.Read("wide.bmp")[28], 32);
    EXPECT_TRUE(SamePixels(Load(folder.Path("wide.bmp")), wide));
}

} // namespace
} // namespace ternak
