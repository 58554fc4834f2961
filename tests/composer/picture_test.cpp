/*
 * Checks how Picture lays out its rows, which sizes, depths and placements its constructor
 * refuses, and what a move leaves behind. The stride cases run as a parameterized suite; the
 * refusals are tables looped over inside a test, where each entry must throw an Error with exactly
 * the message given. Every test builds its own pictures and shares nothing with the others.
 */
#include "common/errors.h"
#include "composer/picture.h"

#include <climits>
#include <cstring>
#include <ostream>
#include <utility>

#include <gtest/gtest.h>

namespace ternak {
namespace {

struct StrideCase {
    int width;
    int bitsPerPixel;
    // Bytes from one row to the next: width times bytes per pixel, rounded up to a multiple of 4,
    // so 5 pixels at 24 bits hold 15 bytes and take 16.
    std::ptrdiff_t stride;
};

void PrintTo(const StrideCase& c, std::ostream* out) {
    *out << "width " << c.width << " at " << c.bitsPerPixel << " bits";
}

class PictureStride : public ::testing::TestWithParam<StrideCase> {};

// Rows are padded as a BMP file pads them, so that they are read and written as they stand.
TEST_P(PictureStride, IsTheRowPaddedToFourBytes) {
    const StrideCase& c = GetParam();
    Picture picture(c.width, 3, c.bitsPerPixel);
    EXPECT_EQ(picture.Width(), c.width);
    EXPECT_EQ(picture.Height(), 3);
    EXPECT_EQ(picture.BitsPerPixel(), c.bitsPerPixel);
    EXPECT_EQ(picture.Stride(), c.stride);
    // Rows must follow each other top down without gaps, or the memset below, which runs over
    // three strides from row 0, would miss.
    EXPECT_EQ(picture.Row(2) - picture.Row(0), 2 * c.stride);
    // Every byte of every row is the picture's own to write.
    std::memset(picture.Row(0), 0xAB, static_cast<std::size_t>(3 * c.stride));
    EXPECT_EQ(picture.Row(2)[c.stride - 1], 0xAB);
}

// Widths 1 to 4 at 24 bits need 1, 2, 3 and 0 bytes of padding; at 32 bits there is none.
INSTANTIATE_TEST_SUITE_P(Picture, PictureStride,
                         ::testing::Values(StrideCase{1, 24, 4}, StrideCase{2, 24, 8},
                                           StrideCase{3, 24, 12}, StrideCase{4, 24, 12},
                                           StrideCase{5, 24, 16}, StrideCase{1, 32, 4},
                                           StrideCase{3, 32, 12}));

TEST(Picture, RefusesWhatNoPictureCanBe) {
    struct Case {
        int width, height, bitsPerPixel;
        const char* message;
    };
    for (const Case& c : {
             Case{0, 1, 24, "No picture can have 0 x 1 pixels of 24 bits"},
             Case{1, 0, 32, "No picture can have 1 x 0 pixels of 32 bits"},
             Case{-4, 3, 24, "No picture can have -4 x 3 pixels of 24 bits"},
             Case{2, 2, 16, "No picture can have 2 x 2 pixels of 16 bits"},
             Case{2, 2, 8, "No picture can have 2 x 2 pixels of 8 bits"},
         }) {
        try {
            Picture(c.width, c.height, c.bitsPerPixel);
            ADD_FAILURE() << "no Error for " << c.message;
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// A part of a picture lies wholly within it.
TEST(Picture, APartLiesWithinTheWholePicture) {
    // Columns 5 to 7 of 8 and rows 7 to 8 of 9: the part touches both far edges and is still
    // accepted.
    const Picture part(3, 2, 24, {5, 7, 8, 9});
    EXPECT_EQ(part.Width(), 3);
    EXPECT_EQ(part.Stride(), 12);
    EXPECT_EQ(part.FirstColumn(), 5);
    EXPECT_EQ(part.FirstRow(), 7);
    EXPECT_EQ(part.FullWidth(), 8);
    EXPECT_EQ(part.FullHeight(), 9);
    struct Case {
        Picture::Placement whole;
        const char* message;
    };
    // Messages name the last column inclusively. The third case ends at 2147483647 + 3 - 1 =
    // 2147483649, so the sum has to be formed in a type wider than int.
    for (const Case& c : {
             Case{{6, 7, 8, 9}, "Columns 6 to 8 are no part of 8 columns"},
             Case{{-1, 0, 8, 9}, "Columns -1 to 1 are no part of 8 columns"},
             Case{{INT_MAX, 0, INT_MIN, 9},
                  "Columns 2147483647 to 2147483649 are no part of "
                  "-2147483648 columns"},
             Case{{0, 8, 8, 9}, "Rows 8 to 9 are no band of 9 rows"},
         }) {
        try {
            Picture(3, 2, 24, c.whole);
            ADD_FAILURE() << "no Error for " << c.message;
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(Picture, RefusesMemoryThatIsNotThere) {
    // 9 PB, beyond any address space.
    try {
        // Each argument is valid by itself, so the failure to get the memory must surface as an
        // Error too. One row alone takes 8589934588 bytes, more than 32 bits hold.
        Picture(INT_MAX, 1 << 20, 32);
        ADD_FAILURE() << "no Error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(),
                     "Not enough memory for a picture of 2147483647 x 1048576 pixels of 32 bits");
    }
}

TEST(Picture, MovingHandsTheRowsOverAndLeavesNoPixels) {
    Picture first(2, 2, 24);
    first.Row(1)[0] = 42;
    // Kept to show that the move passes on the same memory instead of copying pixels.
    const std::uint8_t* rows = first.Row(0);

    Picture second(std::move(first));
    EXPECT_EQ(second.Row(0), rows);
    EXPECT_EQ(second.Row(1)[0], 42);
    EXPECT_EQ(first.Width(), 0);
    EXPECT_EQ(first.Height(), 0);

    // Already holds rows of another size and depth, which the assignment must replace.
    Picture third(5, 5, 32);
    third = std::move(second);
    EXPECT_EQ(third.Width(), 2);
    EXPECT_EQ(third.BitsPerPixel(), 24);
    EXPECT_EQ(third.Row(1)[0], 42);
    EXPECT_EQ(second.Width(), 0);

    // The placement moves along with the rows, and the source's goes back to zero.
    Picture part(2, 2, 24, {3, 4, 9, 8});
    third = std::move(part);
    EXPECT_EQ(third.FirstColumn(), 3);
    EXPECT_EQ(third.FullWidth(), 9);
    EXPECT_EQ(part.FirstColumn(), 0);
    EXPECT_EQ(part.FullWidth(), 0);
}

} // namespace
} // namespace ternak
