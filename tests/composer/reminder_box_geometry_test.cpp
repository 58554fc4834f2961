/*
 * Checks which drawing calls DrawReminderBox makes, in what order and with what coordinates,
 * without drawing anything. The painter hands out canvases that append each call as a line of text
 * to the painter's own list, and the test compares that list with the one its case expects. Text
 * is measured by a fixed rule, so the numbers depend on no font.
 */
#include "composer/reminder_box.h"

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using Calls = std::vector<std::string>;

// Writes down what is drawn. Every byte of a line is 10 pixels wide.
class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(Calls& calls) : calls_(calls) {}

    // Bytes, not characters: the bullet takes three in UTF-8, so "● a" is 5 bytes and 50 pixels
    // wide.
    int TextWidth(std::string_view line) override { return 10 * static_cast<int>(line.size()); }

    void Rectangle(int x1, int y1, int x2, int y2, Color fill) override {
        calls_.push_back("rectangle " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                         std::to_string(x2) + " " + std::to_string(y2) + " fill " +
                         std::to_string(fill));
    }

    void Text(int x, int y, std::string_view line, Color background) override {
        calls_.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " " +
                         std::string(line) + " on " + std::to_string(background));
    }

private:
    // Refers to the painter's list, so the record outlives the canvas, and the painter must
    // outlive its canvases.
    Calls& calls_;
};

class RecordingPainter : public Painter {
public:
    std::unique_ptr<Canvas> OpenCanvas(Picture&, const TextFont& font,
                                       double dotsPerInch) const override {
        calls.push_back("canvas size " + std::to_string(font.size) + " at " +
                        std::to_string(static_cast<int>(dotsPerInch)) + " dpi");
        return std::make_unique<RecordingCanvas>(calls);
    }
    // Mutable because OpenCanvas is const and still has to record.
    mutable Calls calls;
};

constexpr Color Box = 0x00FF00;
// Colours are recorded as decimal numbers, so the expected endings are built with std::to_string
// as well; the box's is " fill 65280".
const std::string Shadow = " fill " + std::to_string(0x2A2A2A);
const std::string Fill = " fill " + std::to_string(Box);
const std::string OnBox = " on " + std::to_string(Box);

struct GeometryCase {
    const char* what;
    std::vector<std::string> lines;
    int x, y, size;
    Calls expected;
};

void PrintTo(const GeometryCase& c, std::ostream* out) {
    *out << c.what;
}

class ReminderBoxGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ReminderBoxGeometry, DrawsShadowBoxAndLinesInThatOrder) {
    const GeometryCase& c = GetParam();
    ReminderLines lines;
    for (const std::string& line : c.lines) {
        lines.AddReminderLine(line, 1000);
    }
    BoxPlacement placement;
    placement.x = c.x;
    placement.y = c.y;
    placement.boxColor = Box;
    placement.font.size = c.size;
    // Expected only in the canvas call: positions do not scale with it, and lines at size 14 stay
    // 28 pixels apart.
    placement.dotsPerInch = 120;
    RecordingPainter painter;
    Picture picture;

    DrawReminderBox(picture, lines, placement, painter);

    // Comparing whole lists also catches extra, missing or reordered calls.
    EXPECT_EQ(painter.calls, c.expected);
}

// The box reaches 10 pixels beyond the text on each side, and its bottom is y + 2 × size × lines +
// 10; the shadow is the same box moved by 3 both ways. For one line of 180 pixels at 100, 50 that
// gives 90 40 290 88. In the last case limits apply to finished sums, not to steps on the way: the
// second line's y is INT_MIN + 2 × INT_MAX = INT_MAX - 1, which fits and stays exact, while the
// box's top and bottom do not fit and stop at INT_MIN and INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    DrawReminderBox, ReminderBoxGeometry,
    ::testing::Values(
        // The widest line is 180 pixels.
        GeometryCase{"one line",
                     {"● abcdefghijklmn"},
                     100,
                     50,
                     14,
                     {"canvas size 14 at 120 dpi", "rectangle 93 43 293 91" + Shadow,
                      "rectangle 90 40 290 88" + Fill, "text 100 50 ● abcdefghijklmn" + OnBox}},
        GeometryCase{"lines 2 × size apart, the box as wide as the widest",
                     {"● a", "  bcdef", "● g"},
                     100,
                     50,
                     14,
                     {"canvas size 14 at 120 dpi", "rectangle 93 43 183 147" + Shadow,
                      "rectangle 90 40 180 144" + Fill, "text 100 50 ● a" + OnBox,
                      "text 100 78   bcdef" + OnBox, "text 100 106 ● g" + OnBox}},
        GeometryCase{"size 0: every line at y, the box 20 high",
                     {"● a", "● b"},
                     100,
                     50,
                     0,
                     {"canvas size 0 at 120 dpi", "rectangle 93 43 163 63" + Shadow,
                      "rectangle 90 40 160 60" + Fill, "text 100 50 ● a" + OnBox,
                      "text 100 50 ● b" + OnBox}},
        GeometryCase{"no lines: no canvas at all", {}, 100, 50, 14, {}},
        GeometryCase{
            "coordinates beyond an int stop at its limits",
            {"● a", "● b"},
            INT_MAX,
            INT_MIN,
            INT_MAX,
            {"canvas size " + std::to_string(INT_MAX) + " at 120 dpi",
             "rectangle " + std::to_string(INT_MAX - 7) + " " + std::to_string(INT_MIN) + " " +
                 std::to_string(INT_MAX) + " " + std::to_string(INT_MAX) + Shadow,
             "rectangle " + std::to_string(INT_MAX - 10) + " " + std::to_string(INT_MIN) + " " +
                 std::to_string(INT_MAX) + " " + std::to_string(INT_MAX) + Fill,
             "text " + std::to_string(INT_MAX) + " " + std::to_string(INT_MIN) + " ● a" + OnBox,
             "text " + std::to_string(INT_MAX) + " " + std::to_string(INT_MAX - 1) + " ● b" +
                 OnBox}}));

} // namespace
} // namespace ternak
