#include "composer/reminder_box.h"
#include "picture_fixture.h"

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::PixelAt;

constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Black = 0x000000;
constexpr QRgb Shadow = 0x2A2A2A;
constexpr QRgb Green = 0x00FF00;

QImage Blank(int width = 400, int height = 200) {
    QImage picture(width, height, QImage::Format_BGR888);
    picture.fill(Qt::white);
    return picture;
}

ReminderLines LinesOf(std::initializer_list<const char*> texts) {
    ReminderLines lines;
    for (const char* text : texts) {
        lines.AddReminderLine(text, 1000);
    }
    return lines;
}

BoxPlacement Placement(int x, int y, int size) {
    BoxPlacement placement;
    placement.x = x;
    placement.y = y;
    placement.boxColor = 0x00FF00; // green in blue-green-red order
    placement.font.size = size;
    return placement;
}

// The box's right outline column: the last black pixel on its top edge.
int BoxRightEdge(const QImage& picture, int top) {
    for (int x = picture.width() - 1; x >= 0; --x) {
        if (PixelAt(picture, x, top) == Black) {
            return x;
        }
    }
    return -1;
}

TEST(DrawReminderBox, OneLineGivesTheBoxAndItsShadow) {
    QImage picture = Blank();
    DrawReminderBox(picture, LinesOf({"● Оплата"}), Placement(100, 50, 14));

    const int right = BoxRightEdge(picture, 40); // box outline covers x2 - 1 = X + W + 9
    const int widest = right - 109;
    ASSERT_GT(widest, 20);
    // Box from (90, 40) to (X + W + 10, Y + 2·14 + 10) = (..., 88), exclusive.
    EXPECT_EQ(PixelAt(picture, 89, 40), White);
    EXPECT_EQ(PixelAt(picture, 90, 39), White);
    EXPECT_EQ(PixelAt(picture, 90, 40), Black);
    EXPECT_EQ(PixelAt(picture, 90, 87), Black);
    EXPECT_EQ(PixelAt(picture, 91, 41), Green);
    EXPECT_EQ(PixelAt(picture, 91, 86), Green);
    EXPECT_EQ(PixelAt(picture, 91, 88), White);
    // The shadow is the box moved 3 right and 3 down: (93, 43) to (X + W + 13, 91).
    EXPECT_EQ(PixelAt(picture, right + 1, 43), Black);
    EXPECT_EQ(PixelAt(picture, right + 1, 44), Shadow);
    EXPECT_EQ(PixelAt(picture, right + 2, 89), Shadow);
    EXPECT_EQ(PixelAt(picture, right + 3, 89), Black);
    EXPECT_EQ(PixelAt(picture, right + 3, 90), Black);
    EXPECT_EQ(PixelAt(picture, right + 4, 90), White);
    EXPECT_EQ(PixelAt(picture, 92, 90), White);
    EXPECT_EQ(PixelAt(picture, 93, 90), Black);
    EXPECT_EQ(PixelAt(picture, 93, 91), White);

    // The text is drawn in black on the box colour, starting at X.
    int dark = 0;
    for (int y = 50; y < 78; ++y) {
        for (int x = 100; x < right; ++x) {
            dark += qGray(picture.pixel(x, y)) < 80;
        }
    }
    EXPECT_GT(dark, 20);
    for (int y = 41; y < 50; ++y) {
        EXPECT_EQ(PixelAt(picture, 95, y), Green) << y;
    }
}

TEST(DrawReminderBox, LinesStandTwiceTheFontSizeApart) {
    QImage picture = Blank();
    DrawReminderBox(picture, LinesOf({"● a", "● b"}), Placement(100, 50, 14));
    // Two lines: the box's bottom edge is at Y + 66, exclusive.
    EXPECT_EQ(PixelAt(picture, 95, 115), Black);
    EXPECT_EQ(PixelAt(picture, 95, 114), Green);
    EXPECT_EQ(PixelAt(picture, 95, 116), Shadow);
}

TEST(DrawReminderBox, FontSizeZeroDrawsAllLinesAtYInABoxTwentyHigh) {
    QImage picture = Blank();
    DrawReminderBox(picture, LinesOf({"● a", "● b"}), Placement(100, 50, 0));
    EXPECT_EQ(PixelAt(picture, 95, 40), Black);
    EXPECT_EQ(PixelAt(picture, 95, 59), Black);
    EXPECT_EQ(PixelAt(picture, 95, 58), Green);
    EXPECT_EQ(PixelAt(picture, 95, 60), Shadow);
    EXPECT_EQ(PixelAt(picture, 95, 63), White);
}

TEST(DrawReminderBox, NoLinesDrawNothing) {
    QImage picture = Blank();
    const QImage before = picture;
    DrawReminderBox(picture, ReminderLines(), Placement(100, 50, 14));
    EXPECT_EQ(picture, before);
}

TEST(DrawReminderBox, WhatFallsOutsideThePictureIsNotDrawn) {
    for (const auto& [x, y] :
         {std::pair{-500, -500}, std::pair{5, 3}, std::pair{10000, 50}, std::pair{390, 195}}) {
        QImage picture = Blank();
        DrawReminderBox(picture, LinesOf({"● Оплата интернета"}), Placement(x, y, 14));
        EXPECT_EQ(picture.size(), QSize(400, 200));
    }
    QImage picture = Blank();
    DrawReminderBox(picture, LinesOf({"● a"}), Placement(5, 3, 14));
    EXPECT_EQ(PixelAt(picture, 0, 0), Green); // box from (-5, -7): its inside reaches (0, 0)
}

} // namespace
} // namespace ternak
