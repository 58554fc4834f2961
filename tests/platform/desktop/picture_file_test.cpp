/*
 * Checks ReadPictureFile both ways: generated pictures saved as BMP must come back pixel for
 * pixel, and paths that hold no whole picture must raise an error that names them. Each test works
 * in a temporary folder of its own.
 */
#include "common/errors.h"
#include "common/temp_folder.h"
#include "platform/desktop/picture_file.h"
#include "platform/desktop/test_pictures.h"

#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

void ExpectSamePicture(const RgbPicture& read, const RgbPicture& written) {
    EXPECT_EQ(read.width, written.width);
    EXPECT_EQ(read.height, written.height);
    EXPECT_EQ(read.pixels, written.pixels);
}

TEST(ReadPictureFile, ReadsEveryPixelOfABmpWhateverTheFileIsCalled) {
    const testing::TempFolder folder;
    const RgbPicture written = testing::Pattern(5, 3, 17);
    // BMP content under a PNG name and under no extension at all shows that the content, not the
    // name, decides how a file is read.
    for (std::string name : {"wallpaper.bmp", "WALLPAPER.BMP", "wallpaper.png", "wallpaper"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(testing::SaveAsBmp(written, folder.Path(name)));
        ExpectSamePicture(ReadPictureFile(folder.Path(name)), written);
    }
}

TEST(ReadPictureFile, ReadsASinglePixel) {
    const testing::TempFolder folder;
    // Three different channel values, so exchanged red and blue would show as 0x563412.
    const RgbPicture written{1, 1, {0x123456}};
    ASSERT_TRUE(testing::SaveAsBmp(written, folder.Path("dot.bmp")));
    ExpectSamePicture(ReadPictureFile(folder.Path("dot.bmp")), written);
}

TEST(ReadPictureFile, NamesTheFileItCannotRead) {
    const testing::TempFolder folder;
    ASSERT_TRUE(testing::SaveAsBmp(testing::Pattern(8, 8, 0), folder.Path("whole.bmp")));
    const std::string whole = folder.Read("whole.bmp");
    struct Case {
        std::string what;
        std::string path;
    };
    const Case cases[] = {
        {"missing file", folder.Path("missing.bmp")},
        {"folder", folder.Path("")},
        {"empty file", folder.Write("empty.bmp", "")},
        {"text", folder.Write("text.bmp", "BM and nothing a picture has")},
        {"headers only", folder.Write("headers.bmp", whole.substr(0, 54))},
        // Without a writer, opening it the ordinary way waits for ever.
        {"FIFO", folder.Path("fifo.bmp")},
    };
    // Without this check a failed mkfifo would leave the path missing, and the FIFO case would
    // pass as a second missing file.
    ASSERT_EQ(mkfifo(folder.Path("fifo.bmp").c_str(), 0600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadPictureFile(c.path);
            // ADD_FAILURE does not return, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot read the picture \"" + c.path + "\"");
        }
    }
}

} // namespace
} // namespace ternak::platform
