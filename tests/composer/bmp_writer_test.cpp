/*
 * Checks that EncodeBmp turns pixel rows in memory into the bytes of a BMP file, and that SaveBmp
 * puts such bytes on disk without harming a file already there when it fails. Picture builds
 * source rows with recognisable bytes and lends them out as PixelRows; the tests read the encoded
 * string back at fixed offsets, with sizes worked out by hand and not taken from the encoder.
 * Parameterised suites cover header fields, row padding and refused input. The SaveBmp tests work
 * in a TempFolder and look at what it holds afterwards.
 */
#include "common/errors.h"
#include "common/file_faults.h"
#include "common/temp_folder.h"
#include "composer/bmp_writer.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::ExpectFileError;
using testing::FileSizeLimit;
using testing::TempFolder;

// A 14-byte file header and a 40-byte info header come first, so the pixels start at 14 + 40 = 54.
constexpr std::size_t kPixelsAt = 54;
// The row layout cases use pixel bytes from 1 to 143, so neither this value (238) nor a zero pad
// byte can pass for a pixel there.
constexpr std::uint8_t kSlack = 0xEE;

// Top-down rows whose bytes tell their row and place apart; the bytes past a row's pixels
// hold kSlack, which must never reach the file.
struct Picture {
    Picture(int w, int h, int bits, std::ptrdiff_t slackPerLine = 0)
        : width(w), height(h), bitsPerPixel(bits),
          bytesPerLine(std::ptrdiff_t(w) * (bits / 8) + slackPerLine),
          bytes(std::size_t(bytesPerLine) * std::size_t(h), kSlack) {
        for (int row = 0; row < h; ++row) {
            for (int i = 0; i < PixelBytes(); ++i) {
                // Row 1, byte 0 gives 1 * 64 + 0 + 1 = 65; the + 1 keeps the first byte of row 0
                // apart from zero padding. The sum is cut to eight bits, so row 4 repeats row 0
                // and only the first four rows differ from each other.
                At(row, i) = std::uint8_t(row * 64 + i + 1);
            }
        }
    }
    int PixelBytes() const { return width * (bitsPerPixel / 8); }
    // Steps by bytesPerLine, not by PixelBytes, to jump over the slack: with width 1, 24 bits and
    // 5 slack bytes, row 2 starts at 2 * 8 = 16.
    std::uint8_t& At(int row, int i) { return bytes[std::size_t(row * bytesPerLine + i)]; }
    // Hands out a pointer into bytes, so the Picture must outlive the call that reads the rows.
    PixelRows Rows() const { return {width, height, bitsPerPixel, bytes.data(), bytesPerLine}; }

    int width;
    int height;
    int bitsPerPixel;
    // Must stay declared before bytes: members are initialised in declaration order, and the size
    // of bytes is computed from this one.
    std::ptrdiff_t bytesPerLine;
    std::vector<std::uint8_t> bytes;
};

// char may be signed, so each byte passes through uint8_t before it is widened; otherwise 0x92
// could become 0xFFFFFF92 and spoil the higher bits. The caller makes sure that at + 1 lies inside
// the file.
std::uint32_t Read16(const std::string& file, std::size_t at) {
    return std::uint32_t(std::uint8_t(file[at])) | std::uint32_t(std::uint8_t(file[at + 1])) << 8;
}

// Joins two little-endian halves, the low one first. A file size of 234054 is stored as 46 92 03
// 00, read as 0x9246 and 0x0003, and joined to 0x39246.
std::uint32_t Read32(const std::string& file, std::size_t at) {
    return Read16(file, at) | Read16(file, at + 2) << 16;
}

// The file's rows run bottom-up, each the source row's pixels followed by zero bytes.
void ExpectRows(const std::string& file, Picture& picture, std::size_t rowSize) {
    // The size is checked first because a failed ASSERT leaves this function, so the loops below
    // cannot index past the end of the string.
    ASSERT_EQ(file.size(), kPixelsAt + rowSize * std::size_t(picture.height));
    for (int fileRow = 0; fileRow < picture.height; ++fileRow) {
        const int sourceRow = picture.height - 1 - fileRow;
        const std::size_t start = kPixelsAt + rowSize * std::size_t(fileRow);
        for (std::size_t i = 0; i < rowSize; ++i) {
            // Past the pixels only zero is accepted, so a slack byte copied from the source line
            // fails here too.
            const std::uint8_t expected =
                i < std::size_t(picture.PixelBytes()) ? picture.At(sourceRow, int(i)) : 0;
            ASSERT_EQ(std::uint8_t(file[start + i]), expected)
                << "file row " << fileRow << ", byte " << i;
        }
    }
}

TEST(EncodeBmp, WritesEveryHeaderByte) {
    const Picture picture(3, 2, 24);
    const std::string file = EncodeBmp(picture.Rows());
    // 3 pixels of 3 bytes make 9, padded to 12; two rows make 24 bytes of image.
    const std::vector<std::uint8_t> expected = {
        'B', 'M', 78, 0, 0,   0, 0,  0, 0, 0, 54, 0, 0, 0, // file header
        40,  0,   0,  0, 3,   0, 0,  0, 2, 0, 0,  0, 1, 0, // size, width, height, planes
        24,  0,   0,  0, 0,   0, 24, 0, 0, 0,              // bits, compression, image size
        100, 0,   0,  0, 100, 0, 0,  0,                    // pixels per metre
        0,   0,   0,  0, 0,   0, 0,  0,                    // colour counts
    };
    // Moving begin() by 54 in a shorter string would be undefined, so the test has to stop here in
    // that case.
    ASSERT_GE(file.size(), kPixelsAt);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + kPixelsAt), expected);
}

// imageSize is the padded row size times the height: 5 pixels of 3 bytes make 15, padded to 16,
// and three such rows make 48.
struct HeaderCase {
    int width;
    int height;
    int bitsPerPixel;
    std::uint32_t imageSize;
};

// GoogleTest finds PrintTo through the namespace of its argument and uses it to show the parameter
// in place of a byte dump, so it has to stay in the same namespace as the type.
void PrintTo(const HeaderCase& c, std::ostream* out) {
    *out << c.width << " x " << c.height << " at " << c.bitsPerPixel << " bits";
}

class HeaderFields : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderFields, DescribeThePicture) {
    const HeaderCase& c = GetParam();
    const Picture picture(c.width, c.height, c.bitsPerPixel);
    const std::string file = EncodeBmp(picture.Rows());
    ASSERT_EQ(file.size(), kPixelsAt + c.imageSize);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(Read32(file, 2), kPixelsAt + c.imageSize);
    EXPECT_EQ(Read32(file, 6), 0u);
    EXPECT_EQ(Read32(file, 10), kPixelsAt);
    EXPECT_EQ(Read32(file, 14), 40u);
    EXPECT_EQ(Read32(file, 18), std::uint32_t(c.width));
    // A positive height is how BMP marks rows stored bottom-up, the order ExpectRows checks.
    EXPECT_EQ(Read32(file, 22), std::uint32_t(c.height));
    EXPECT_EQ(Read16(file, 26), 1u);
    EXPECT_EQ(Read16(file, 28), std::uint32_t(c.bitsPerPixel));
    EXPECT_EQ(Read32(file, 30), 0u);
    EXPECT_EQ(Read32(file, 34), c.imageSize);
    EXPECT_EQ(Read32(file, 38), 100u);
    EXPECT_EQ(Read32(file, 42), 100u);
    EXPECT_EQ(Read32(file, 46), 0u);
    EXPECT_EQ(Read32(file, 50), 0u);
}

INSTANTIATE_TEST_SUITE_P(EncodeBmp, HeaderFields,
                         ::testing::Values(HeaderCase{1, 1, 24, 4}, HeaderCase{1, 1, 32, 4},
                                           HeaderCase{5, 3, 24, 48}, HeaderCase{5, 3, 32, 60},
                                           // Sizes above 16 bits need every field byte.
                                           HeaderCase{300, 260, 24, 234000},
                                           HeaderCase{257, 258, 32, 265224}));

// rowSize is the row length in the file, rounded up to a multiple of 4: width 2 at 24 bits has 6
// bytes and takes 8. slackPerLine lengthens only the source lines and must not change it.
struct RowCase {
    int width;
    int bitsPerPixel;
    std::ptrdiff_t slackPerLine;
    std::size_t rowSize;
};

void PrintTo(const RowCase& c, std::ostream* out) {
    *out << "width " << c.width << " at " << c.bitsPerPixel << " bits, " << c.slackPerLine
         << " slack bytes";
}

class RowLayoutTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowLayoutTest, StoresRowsBottomUpPaddedWithZeros) {
    const RowCase& c = GetParam();
    Picture picture(c.width, 3, c.bitsPerPixel, c.slackPerLine);
    ExpectRows(EncodeBmp(picture.Rows()), picture, c.rowSize);
}

// Width 5 with one slack byte has a source line of 15 + 1 = 16 bytes, equal to the file row, so
// copying whole lines would give the right size but end each row in 0xEE instead of 0.
INSTANTIATE_TEST_SUITE_P(EncodeBmp, RowLayoutTest,
                         ::testing::Values(RowCase{1, 24, 0, 4}, RowCase{2, 24, 0, 8},
                                           RowCase{3, 24, 0, 12}, RowCase{4, 24, 0, 12},
                                           RowCase{5, 24, 0, 16},
                                           // Source lines longer than their pixels.
                                           RowCase{1, 24, 5, 4}, RowCase{5, 24, 1, 16},
                                           // 32-bit rows keep the fourth byte, need no pad.
                                           RowCase{1, 32, 0, 4}, RowCase{3, 32, 0, 12},
                                           RowCase{3, 32, 4, 12}));

TEST(EncodeBmp, PutsTheBottomRowFirst) {
    // Two single-pixel rows: blue on top, red at the bottom.
    const std::vector<std::uint8_t> rows = {0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF};
    const std::string file = EncodeBmp({1, 2, 24, rows.data(), 3});
    ASSERT_EQ(file.size(), kPixelsAt + 8);
    // The explicit length is needed: built from the literal alone, the string would stop at its
    // first zero byte and be empty.
    EXPECT_EQ(file.substr(kPixelsAt), std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8));
}

struct RejectCase {
    int width;
    int height;
    int bitsPerPixel;
    std::string message;
};

void PrintTo(const RejectCase& c, std::ostream* out) {
    *out << c.width << " x " << c.height << " at " << c.bitsPerPixel << " bits";
}

class RejectedPictures : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectedPictures, RaiseErrorBeforeReadingAPixel) {
    const RejectCase& c = GetParam();
    // One byte is all there is: the checks must come before any row is read.
    const std::uint8_t pixel = 0;
    // PTRDIFF_MAX is long enough for every row tried here, so a line that is too short cannot be
    // the reason for the refusal.
    const PixelRows rows{c.width, c.height, c.bitsPerPixel, &pixel, PTRDIFF_MAX};
    try {
        EncodeBmp(rows);
        ADD_FAILURE() << "no Error, expected: " << c.message;
    } catch (const Error& error) {
        EXPECT_EQ(error.what(), c.message);
    }
}

// INT_MAX pixels of 4 bytes times INT_MAX rows is about 1.8e19, past a signed 64-bit integer, so
// the limit check must not rely on such a product. 40000 x 40000 at 24 bits makes 4 800 000 000
// bytes, more than a 32-bit size field can hold.
INSTANTIATE_TEST_SUITE_P(
    EncodeBmp, RejectedPictures,
    ::testing::Values(
        RejectCase{0, 0, 24, "A BMP picture needs at least one pixel, not 0 x 0"},
        RejectCase{0, 5, 24, "A BMP picture needs at least one pixel, not 0 x 5"},
        RejectCase{5, 0, 32, "A BMP picture needs at least one pixel, not 5 x 0"},
        RejectCase{-1, 1, 24, "A BMP picture needs at least one pixel, not -1 x 1"},
        RejectCase{1, INT_MIN, 24, "A BMP picture needs at least one pixel, not 1 x -2147483648"},
        RejectCase{1, 1, 16, "A BMP picture needs 24 or 32 bits per pixel, not 16"},
        RejectCase{1, 1, 0, "A BMP picture needs 24 or 32 bits per pixel, not 0"},
        RejectCase{40000, 40000, 24,
                   "A picture of 40000 x 40000 pixels is too large for a BMP file"},
        // A row of 4 294 967 244 bytes is past the 4 294 967 241 left after the headers.
        RejectCase{1073741811, 1, 32,
                   "A picture of 1073741811 x 1 pixels is too large for a BMP file"},
        RejectCase{INT_MAX, INT_MAX, 32,
                   "A picture of 2147483647 x 2147483647 pixels is too large for a BMP file"},
        RejectCase{1, INT_MAX, 24,
                   "A picture of 1 x 2147483647 pixels is too large for a BMP file"}));

struct ShortRowsCase {
    const std::uint8_t* topRow;
    std::ptrdiff_t bytesPerLine;
};

void PrintTo(const ShortRowsCase& c, std::ostream* out) {
    *out << (c.topRow == nullptr ? "no rows" : "rows") << ", " << c.bytesPerLine
         << " bytes per line";
}

class ShortRows : public ::testing::TestWithParam<ShortRowsCase> {};

TEST_P(ShortRows, AreRejected) {
    const ShortRowsCase& c = GetParam();
    try {
        EncodeBmp({2, 2, 24, c.topRow, c.bytesPerLine});
        ADD_FAILURE() << "no Error";
    } catch (const Error& error) {
        // EXPECT_STREQ compares the text, where EXPECT_EQ on two C strings would compare pointers.
        EXPECT_STREQ(error.what(), "The pixel rows do not hold a picture of 2 x 2 pixels");
    }
}

// Two full lines of 6 bytes for a 2 x 2 picture. The cases keep bare pointers into the array, so
// it must still exist when the tests run.
const std::uint8_t kTwelveBytes[12] = {};

// The last case starts at the second line and steps back by 6, which would stay inside the array;
// a negative line length is refused all the same.
INSTANTIATE_TEST_SUITE_P(EncodeBmp, ShortRows,
                         ::testing::Values(ShortRowsCase{nullptr, 6},
                                           ShortRowsCase{kTwelveBytes, 5},
                                           ShortRowsCase{kTwelveBytes, 0},
                                           ShortRowsCase{kTwelveBytes + 6, -6}));

TEST(SaveBmp, WritesTheEncodedPictureOverAnOldFile) {
    TempFolder folder;
    const std::string path = folder.Write("wallpaper.png", "old content");
    const Picture picture(5, 4, 24);
    SaveBmp(picture.Rows(), path);
    // The .png name does not choose the format: the content is still BMP.
    EXPECT_EQ(folder.Read("wallpaper.png"), EncodeBmp(picture.Rows()));
    // No helper file may be left beside the target.
    EXPECT_EQ(folder.Names(), std::set<std::string>{"wallpaper.png"});
}

TEST(SaveBmp, RaisesCreateErrorInAMissingFolder) {
    TempFolder folder;
    const std::string path = folder.Path("missing/wallpaper.bmp");
    const Picture picture(2, 2, 32);
    ExpectFileError([&] { SaveBmp(picture.Rows(), path); },
                    "Unable to create file \"" + path + "\"");
    EXPECT_TRUE(folder.Names().empty());
}

TEST(SaveBmp, LeavesTheOldFileWholeWhenTheDiskIsFull) {
    TempFolder folder;
    const std::string path = folder.Write("wallpaper.bmp", "old content");
    // The file would take 64 * 64 * 4 + 54 = 16438 bytes, far over the 1024 allowed below, so the
    // save cannot be completed.
    const Picture picture(64, 64, 32);
    {
        // The inner block ends the limit object's life before the folder is read back.
        FileSizeLimit limit(1024);
        if (!limit.Applied()) {
            GTEST_SKIP() << "the file size limit cannot be set";
        }
        ExpectFileError([&] { SaveBmp(picture.Rows(), path); }, "Stream write error");
    }
    EXPECT_EQ(folder.Read("wallpaper.bmp"), "old content");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"wallpaper.bmp"});
}

TEST(SaveBmp, LeavesTheOldFileAloneForARejectedPicture) {
    TempFolder folder;
    const std::string path = folder.Write("wallpaper.bmp", "old content");
    const std::uint8_t pixel = 0;
    // The old content can only survive if the picture is refused before the target is overwritten.
    EXPECT_THROW(SaveBmp({0, 0, 24, &pixel, 0}, path), Error);
    EXPECT_EQ(folder.Read("wallpaper.bmp"), "old content");
}

} // namespace
} // namespace ternak
