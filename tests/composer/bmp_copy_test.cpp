// An update that copies its BMP wallpaper writes the bytes that loading, drawing and saving the
// whole picture write, on every kind of file it takes; every other file is loaded whole.
#include "common/errors.h"
#include "common/file_reader.h"
#include "common/temp_folder.h"
#include "composer/bmp_copy.h"
#include "composer/bmp_writer.h"
#include "composer/reminder_box.h"
#include "composer/wallpaper_picture.h"
#include "picture_fixture.h"
#include "platform/drawing/picture_tools.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::TempFolder;

// A BMP file: the header fields that tell the kinds of file apart, then the rows as the header
// says, their pixels made of bytes that differ from pixel to pixel and row to row.
struct BmpFile {
    int width = 64;
    int height = 48; // negative: rows from the top down
    int bits = 24;
    std::uint32_t infoSize = 40; // 40, 108 and 124 are the usual kinds
    std::uint32_t gap = 0;       // bytes between the headers and the rows
    char padding = 0;            // what fills each row up to a multiple of 4 bytes
    std::uint32_t trailing = 0;  // bytes after the rows

    std::string Bytes() const {
        const int rows = height < 0 ? -height : height;
        const std::size_t pixelBytes = static_cast<std::size_t>(width) * (bits / 8);
        const std::size_t rowBytes = (pixelBytes + 3) / 4 * 4;
        const std::uint32_t dataOffset = 14 + infoSize + gap;
        std::string bytes(dataOffset, '\x55');
        const auto put = [&](std::size_t at, std::uint32_t value, int size) {
            for (int i = 0; i < size; ++i) {
                bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
            }
        };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put(2, static_cast<std::uint32_t>(dataOffset + rowBytes * rows + trailing), 4);
        put(6, 0, 4);
        put(10, dataOffset, 4);
        put(14, infoSize, 4);
        put(18, static_cast<std::uint32_t>(width), 4);
        put(22, static_cast<std::uint32_t>(height), 4);
        put(26, 1, 2);
        put(28, static_cast<std::uint32_t>(bits), 2);
        put(30, 0, 4); // no compression
        put(34, static_cast<std::uint32_t>(rowBytes * rows), 4);
        put(38, 2835, 4);
        put(42, 2835, 4);
        put(46, 0, 4); // colours used
        put(50, 0, 4); // colours important
        for (int row = 0; row < rows; ++row) {
            for (std::size_t i = 0; i < pixelBytes; ++i) {
                bytes += static_cast<char>((row * 131 + static_cast<int>(i) * 7) % 251);
            }
            bytes += std::string(rowBytes - pixelBytes, padding);
        }
        return bytes + std::string(trailing, '\x33');
    }
};

struct CopyCase {
    const char* what;
    BmpFile file;
    bool copyable;
};

void PrintTo(const CopyCase& c, std::ostream* out) {
    *out << c.what;
}

const CopyCase CopyCases[] = {
    {"24-bit rows without padding", {}, true},
    {"24-bit rows padded with zeros", {.width = 61}, true},
    {"24-bit rows padded with two zeros", {.width = 62}, true},
    {"padding that is not zero", {.width = 62, .padding = '\x01'}, false},
    {"rows from the top down", {.height = -48}, false},
    {"32-bit pixels, whose fourth byte is made opaque", {.bits = 32}, false},
    {"a version 4 header", {.infoSize = 108}, true},
    {"a version 5 header", {.infoSize = 124}, true},
    {"bytes between the headers and the rows", {.gap = 13}, true},
    {"bytes after the rows", {.width = 61, .trailing = 77}, true},
};

// One painter for the suite: Qt takes a while to start.
class CopiedWallpaper : public ::testing::TestWithParam<CopyCase> {
protected:
    static void SetUpTestSuite() {
        painter_ = platform::SystemPainter();
        decoder_ = platform::SystemPictureDecoder();
    }
    static void TearDownTestSuite() {
        painter_.reset();
        decoder_.reset();
    }

    // What loading the wallpaper whole, drawing on it and saving it writes.
    static std::string WholeUpdate(const std::string& path, const ReminderLines& lines,
                                   const BoxPlacement& placement) {
        Picture picture = LoadWallpaper(path, *decoder_);
        DrawReminderBox(picture, lines, placement, *painter_);
        return EncodeBmp(RowsOf(picture));
    }

    static std::unique_ptr<Painter> painter_;
    static std::unique_ptr<PictureDecoder> decoder_;
};

std::unique_ptr<Painter> CopiedWallpaper::painter_;
std::unique_ptr<PictureDecoder> CopiedWallpaper::decoder_;

ReminderLines LinesOf(const std::vector<std::string>& texts) {
    ReminderLines lines;
    for (const std::string& text : texts) {
        lines.AddReminderLine(text, 1000);
    }
    return lines;
}

// A letter with combining marks stacked high above it, and some below: each ring sits on the mark
// before it.
std::string StackedMarks() {
    std::string text = "\u017B";
    for (int i = 0; i < 12; ++i) {
        text += "\u030A";
    }
    return text + "\u0345\u0345\u0345\u0345";
}

BoxPlacement PlacedAt(int x, int y, int size) {
    BoxPlacement placement;
    placement.x = x;
    placement.y = y;
    placement.boxColor = 0x80FFFF;
    placement.font.name = "DejaVu Sans";
    placement.font.size = size;
    placement.font.color = 0x0000C0;
    return placement;
}

TEST_P(CopiedWallpaper, IsChosenOnlyWhereTheWriterKeepsTheFilesRows) {
    const CopyCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.Write("wall.bmp", c.file.Bytes());
    const Wallpaper wallpaper = OpenWallpaper(path, *decoder_);
    EXPECT_EQ(wallpaper.copyable.has_value(), c.copyable);
    if (!wallpaper.copyable) {
        EXPECT_EQ(EncodeBmp(RowsOf(wallpaper.picture)),
                  EncodeBmp(RowsOf(LoadWallpaper(path, *decoder_))));
    }
}

INSTANTIATE_TEST_SUITE_P(BmpFiles, CopiedWallpaper, ::testing::ValuesIn(CopyCases));

// Where two files' bytes first differ; empty when they are the same.
std::string Difference(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return {};
    }
    const auto [at, ignored] =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return std::to_string(actual.size()) + " bytes against " + std::to_string(expected.size()) +
           ", first differing at byte " + std::to_string(at - actual.begin());
}

std::vector<CopyCase> CopyableCases() {
    std::vector<CopyCase> cases;
    std::copy_if(std::begin(CopyCases), std::end(CopyCases), std::back_inserter(cases),
                 [](const CopyCase& c) { return c.copyable; });
    return cases;
}

class CopiedWallpaperBytes : public CopiedWallpaper {};

// Boxes in the middle, over each edge, beyond the picture, and lines whose glyphs reach outside
// their cells: the copy gives the whole path's bytes for each.
TEST_P(CopiedWallpaperBytes, AreThoseOfTheWholeUpdate) {
    const CopyCase& c = GetParam();
    struct Box {
        const char* what;
        std::vector<std::string> lines;
        BoxPlacement placement;
    };
    BoxPlacement bold = PlacedAt(8, 20, 7);
    bold.font.bold = true;
    bold.font.italic = true;
    BoxPlacement pixels = PlacedAt(5, 30, -9); // a negative size counts pixels: lines go up
    // Slanted hooks reach beyond their line's ends, here beyond the box too.
    const auto italic = [](int x) {
        BoxPlacement placement = PlacedAt(x, 14, -16);
        placement.font.name = "DejaVu Serif";
        placement.font.italic = true;
        return placement;
    };
    const Box boxes[] = {
        {"two lines inside", {"● Оплата", "  интернета"}, PlacedAt(12, 14, 6)},
        {"no lines", {}, PlacedAt(12, 14, 6)},
        {"over the top edge", {"● a", "● b"}, PlacedAt(20, 2, 5)},
        {"over the bottom edge", {"● a", "● b", "● c"}, PlacedAt(3, 40, 6)},
        {"below the picture", {"● a"}, PlacedAt(3, 200, 6)},
        {"above the picture", {"● a"}, PlacedAt(3, -60, 6)},
        {"right of the picture", {"● a"}, PlacedAt(500, 10, 6)},
        {"left of the picture", {"● a"}, PlacedAt(-300, 10, 6)},
        {"over the left edge", {"● a", "● b"}, PlacedAt(-6, 10, 6)},
        {"over the right edge", {"● Оплата", "● b"}, PlacedAt(40, 10, 6)},
        {"the shadow alone in the picture", {"● a"}, PlacedAt(-30, 10, 6)},
        {"italic overhang at both ends", {"ƒff"}, italic(20)},
        {"italic overhang over the left edge", {"ƒff"}, italic(1)},
        {"italic overhang over the right edge", {"ƒff"}, italic(45)},
        {"font size 0: the text taller than the box", {"● a", "● b"}, PlacedAt(10, 20, 0)},
        {"bold italic", {"● Жирный курсив"}, bold},
        {"a pixel size", {"● a", "● b"}, pixels},
        // A pixel size leaves no box for one line; the marks reach far beyond the line's cell.
        {"marks stacked far above and below their letter",
         {"● " + StackedMarks()},
         PlacedAt(10, 30, -11)},
    };
    TempFolder folder;
    const std::string path = folder.Write("wall.bmp", c.file.Bytes());
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.what);
        const ReminderLines lines = LinesOf(box.lines);
        Wallpaper wallpaper = OpenWallpaper(path, *decoder_);
        ASSERT_TRUE(wallpaper.copyable);
        SaveWithReminderBox(*wallpaper.copyable, lines, box.placement, *painter_,
                            folder.Path("out.bmp"));
        EXPECT_EQ(Difference(folder.Read("out.bmp"), WholeUpdate(path, lines, box.placement)), "");
    }
}

INSTANTIATE_TEST_SUITE_P(BmpFiles, CopiedWallpaperBytes, ::testing::ValuesIn(CopyableCases()));

TEST(OpenWallpaper, LoadsOtherFormatsWhole) {
    TempFolder folder;
    const std::unique_ptr<PictureDecoder> decoder = platform::SystemPictureDecoder();
    const std::string png = testing::WritePicture(folder, "wall.png", 7, 5, "PNG");
    std::filesystem::copy(png, folder.Path("noextension"));
    // A BMP under another extension goes to the decoder of that extension.
    folder.Write("bmp.png", BmpFile{}.Bytes());
    for (const char* name : {"wall.png", "noextension"}) {
        const Wallpaper wallpaper = OpenWallpaper(folder.Path(name), *decoder);
        EXPECT_FALSE(wallpaper.copyable) << name;
        EXPECT_EQ(wallpaper.picture.Width(), 7) << name;
    }
    EXPECT_THROW(OpenWallpaper(folder.Path("bmp.png"), *decoder), Error);
}

// The file is read again for the rows drawn on, after the copy has begun: a file that changes
// meanwhile fails the update, and the old output stays.
TEST(SaveWithReminderBox, AWallpaperThatChangesMeanwhileFailsAndLeavesTheOldOutput) {
    const std::unique_ptr<Painter> painter = platform::SystemPainter();
    const std::unique_ptr<PictureDecoder> decoder = platform::SystemPictureDecoder();
    TempFolder folder;
    const std::string wall = folder.Write("wall.bmp", BmpFile{}.Bytes());
    const std::string output = folder.Write("out.bmp", "old picture");
    struct Change {
        const char* what;
        void (*change)(const std::string& path);
        std::string message;
    };
    const Change changes[] = {
        {"cut short: the rows drawn on are gone",
         [](const std::string& path) { std::filesystem::resize_file(path, 60); },
         '"' + wall + "\" is not a complete BMP picture"},
        {"written again",
         [](const std::string& path) {
             const auto written = std::filesystem::last_write_time(path);
             std::filesystem::last_write_time(path, written + std::chrono::seconds(5));
         },
         '"' + wall + "\" changed while it was read"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        folder.Write("wall.bmp", BmpFile{}.Bytes());
        Wallpaper wallpaper = OpenWallpaper(wall, *decoder);
        ASSERT_TRUE(wallpaper.copyable);
        c.change(wall);
        try {
            SaveWithReminderBox(*wallpaper.copyable, LinesOf({"● a"}), PlacedAt(4, 4, 6), *painter,
                                output);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_EQ(folder.Read("out.bmp"), "old picture");
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.bmp", "wall.bmp"}));
    }
}

} // namespace
} // namespace ternak
