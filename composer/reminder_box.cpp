#include "composer/reminder_box.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

namespace ternak {
namespace {

constexpr Color ShadowColor = 0x2A2A2A;

// The position and the font size come from the user's settings; sums beyond an int lie outside
// any picture, where they may as well stay at the int's limit.
int Clamped(std::int64_t coordinate) {
    return static_cast<int>(std::clamp<std::int64_t>(coordinate, INT_MIN, INT_MAX));
}

// The box around the measured lines: the text block from (x, y), `widest` by `height` pixels,
// each line `pitch` below the one before.
struct BoxGeometry {
    std::int64_t x;
    std::int64_t y;
    std::int64_t widest;
    std::int64_t pitch;
    std::int64_t height;
};

BoxGeometry Measure(Canvas& canvas, const ReminderLines& lines, const BoxPlacement& placement) {
    std::int64_t widest = 0;
    for (const std::string& line : lines.Lines()) {
        widest = std::max<std::int64_t>(widest, canvas.TextWidth(line));
    }
    const std::int64_t pitch = 2 * std::int64_t{placement.font.size};
    return {placement.x, placement.y, widest, pitch, pitch * lines.LineCount()};
}

// A rectangle around the text block: `margin` pixels beyond it on every side, moved by `offset`
// pixels right and down. The box leaves 10 pixels around the text; its shadow is the box moved 3
// right and 3 down.
struct Frame {
    int margin;
    int offset;
};
constexpr Frame ShadowFrame{10, 3};
constexpr Frame BoxFrame{10, 0};

// The rectangle the frame makes around the box, in coordinates an int holds.
BoxArea AreaOf(const BoxGeometry& box, Frame frame) {
    const int shift = frame.offset - frame.margin;
    const int grow = frame.offset + frame.margin;
    return {{Clamped(box.y + shift), Clamped(box.y + box.height + grow)},
            {Clamped(box.x + shift), Clamped(box.x + box.widest + grow)}};
}

void Draw(Canvas& canvas, const BoxArea& rectangle, Color fill) {
    canvas.Rectangle(static_cast<int>(rectangle.columns.left), static_cast<int>(rectangle.rows.top),
                     static_cast<int>(rectangle.columns.right),
                     static_cast<int>(rectangle.rows.bottom), fill);
}

// Both ranges and what lies between them.
RowRange Spanning(RowRange a, RowRange b) {
    return {std::min(a.top, b.top), std::max(a.bottom, b.bottom)};
}
ColumnRange Spanning(ColumnRange a, ColumnRange b) {
    return {std::min(a.left, b.left), std::max(a.right, b.right)};
}

// Both areas and what lies between them; an empty area, a rectangle that draws nothing, adds
// nothing.
BoxArea Joined(const BoxArea& a, const BoxArea& b) {
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    return {Spanning(a.rows, b.rows), Spanning(a.columns, b.columns)};
}

} // namespace

BoxArea ReminderBoxArea(const ReminderLines& lines, const BoxPlacement& placement,
                        const Painter& painter, int pictureWidth, int pictureHeight) {
    if (lines.LineCount() == 0) {
        return {};
    }
    // The measures do not depend on the picture: a pixel of one serves.
    Picture scratch(1, 1, 24);
    const std::unique_ptr<Canvas> canvas =
        painter.OpenCanvas(scratch, placement.font, placement.dotsPerInch);
    const BoxGeometry box = Measure(*canvas, lines, placement);
    BoxArea area = Joined(AreaOf(box, ShadowFrame), AreaOf(box, BoxFrame));
    std::int64_t top = box.y;
    for (const std::string& line : lines.Lines()) {
        area = Joined(area, {canvas->TextRows(Clamped(top), line),
                             canvas->TextColumns(Clamped(box.x), line)});
        top += box.pitch;
    }
    area = {{std::max<std::int64_t>(area.rows.top, 0),
             std::min<std::int64_t>(area.rows.bottom, pictureHeight)},
            {std::max<std::int64_t>(area.columns.left, 0),
             std::min<std::int64_t>(area.columns.right, pictureWidth)}};
    return area.Empty() ? BoxArea{} : area;
}

void DrawReminderBox(Picture& picture, const ReminderLines& lines, const BoxPlacement& placement,
                     const Painter& painter) {
    if (lines.LineCount() == 0) {
        return;
    }
    const std::unique_ptr<Canvas> canvas =
        painter.OpenCanvas(picture, placement.font, placement.dotsPerInch);
    const BoxGeometry box = Measure(*canvas, lines, placement);
    Draw(*canvas, AreaOf(box, ShadowFrame), ShadowColor);
    Draw(*canvas, AreaOf(box, BoxFrame), placement.boxColor);

    std::int64_t top = box.y;
    for (const std::string& line : lines.Lines()) {
        canvas->Text(Clamped(box.x), Clamped(top), line, placement.boxColor);
        top += box.pitch;
    }
}

} // namespace ternak
