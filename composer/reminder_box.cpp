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

// A rectangle around the text block: `margin` pixels beyond it on every side, moved by `offset`
// pixels right and down.
void Frame(Canvas& canvas, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
           int margin, int offset, Color fill) {
    canvas.Rectangle(Clamped(x - margin + offset), Clamped(y - margin + offset),
                     Clamped(x + width + margin + offset), Clamped(y + height + margin + offset),
                     fill);
}

} // namespace

void DrawReminderBox(Picture& picture, const ReminderLines& lines, const BoxPlacement& placement,
                     const Painter& painter) {
    if (lines.LineCount() == 0) {
        return;
    }
    const std::unique_ptr<Canvas> canvas =
        painter.OpenCanvas(picture, placement.font, placement.dotsPerInch);
    std::int64_t widest = 0;
    for (const std::string& line : lines.Lines()) {
        widest = std::max<std::int64_t>(widest, canvas->TextWidth(line));
    }

    const std::int64_t x = placement.x;
    const std::int64_t y = placement.y;
    const std::int64_t pitch = 2 * std::int64_t{placement.font.size};
    const std::int64_t textHeight = pitch * lines.LineCount();
    // The box leaves 10 pixels around the text; its shadow is the box moved 3 right and 3 down.
    Frame(*canvas, x, y, widest, textHeight, 10, 3, ShadowColor);
    Frame(*canvas, x, y, widest, textHeight, 10, 0, placement.boxColor);

    std::int64_t top = y;
    for (const std::string& line : lines.Lines()) {
        canvas->Text(Clamped(x), Clamped(top), line, placement.boxColor);
        top += pitch;
    }
}

} // namespace ternak
