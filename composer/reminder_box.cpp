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

void Draw(Canvas& canvas, const BoxGeometry& box, Frame frame, Color fill) {
    const int shift = frame.offset - frame.margin;
    const int grow = frame.offset + frame.margin;
    canvas.Rectangle(Clamped(box.x + shift), Clamped(box.y + shift),
                     Clamped(box.x + box.widest + grow), Clamped(box.y + box.height + grow), fill);
}

RowRange RowsOf(const BoxGeometry& box, Frame frame) {
    return {Clamped(box.y + frame.offset - frame.margin),
            Clamped(box.y + box.height + frame.offset + frame.margin)};
}

// Both ranges and the rows between them; an empty range adds nothing.
RowRange Joined(RowRange a, RowRange b) {
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    return {std::min(a.top, b.top), std::max(a.bottom, b.bottom)};
}

} // namespace

RowRange ReminderBoxRows(const ReminderLines& lines, const BoxPlacement& placement,
                         const Painter& painter, int pictureHeight) {
    if (lines.LineCount() == 0) {
        return {};
    }
    // The measures do not depend on the picture: a pixel of one serves.
    Picture scratch(1, 1, 24);
    const std::unique_ptr<Canvas> canvas =
        painter.OpenCanvas(scratch, placement.font, placement.dotsPerInch);
    const BoxGeometry box = Measure(*canvas, lines, placement);
    RowRange rows = Joined(RowsOf(box, ShadowFrame), RowsOf(box, BoxFrame));
    std::int64_t top = box.y;
    for (const std::string& line : lines.Lines()) {
        rows = Joined(rows, canvas->TextRows(Clamped(top), line));
        top += box.pitch;
    }
    rows = {std::max<std::int64_t>(rows.top, 0),
            std::min<std::int64_t>(rows.bottom, pictureHeight)};
    return rows.Empty() ? RowRange{} : rows;
}

void DrawReminderBox(Picture& picture, const ReminderLines& lines, const BoxPlacement& placement,
                     const Painter& painter) {
    if (lines.LineCount() == 0) {
        return;
    }
    const std::unique_ptr<Canvas> canvas =
        painter.OpenCanvas(picture, placement.font, placement.dotsPerInch);
    const BoxGeometry box = Measure(*canvas, lines, placement);
    Draw(*canvas, box, ShadowFrame, ShadowColor);
    Draw(*canvas, box, BoxFrame, placement.boxColor);

    std::int64_t top = box.y;
    for (const std::string& line : lines.Lines()) {
        canvas->Text(Clamped(box.x), Clamped(top), line, placement.boxColor);
        top += box.pitch;
    }
}

} // namespace ternak
