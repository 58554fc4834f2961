#pragma once

#include "composer/canvas.h"
#include "composer/picture.h"
#include "composer/reminder_lines.h"
#include "settings/text_font.h"

namespace ternak {

// Where and how the reminder box is drawn.
struct BoxPlacement {
    int x = 0; // the text's left edge
    int y = 0; // the first line's top
    Color boxColor = 0;
    TextFont font;
    double dotsPerInch = 96; // the screen's logical resolution, for the font's point size
};

// Draws the lines into a framed box with a dark shadow: shadow and box each get a one-pixel
// black outline, lines stand 2 × font size pixels apart, and every text sits on an opaque
// background of the box colour. Draws nothing when there are no lines.
void DrawReminderBox(Picture& picture, const ReminderLines& lines, const BoxPlacement& placement,
                     const Painter& painter);

// The part of a picture that DrawReminderBox may change.
struct BoxArea {
    RowRange rows;
    ColumnRange columns;

    bool Empty() const { return rows.Empty() || columns.Empty(); }
};

// The rows and columns of a picture `pictureWidth` × `pictureHeight` pixels that DrawReminderBox
// may change, measured with the painter without the picture: the box, its shadow and every line's
// text with whatever its glyphs reach. Empty when nothing is drawn within the picture.
BoxArea ReminderBoxArea(const ReminderLines& lines, const BoxPlacement& placement,
                        const Painter& painter, int pictureWidth, int pictureHeight);

} // namespace ternak
