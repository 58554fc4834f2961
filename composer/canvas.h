#pragma once

#include "composer/picture.h"
#include "settings/text_font.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

namespace ternak {

// Rows of a picture from `top` to `bottom` − 1, in coordinates that may lie beyond any picture.
struct RowRange {
    std::int64_t top = 0;
    std::int64_t bottom = 0;

    bool Empty() const { return bottom <= top; }
};

// Columns of a picture from `left` to `right` − 1, in coordinates that may lie beyond any picture.
struct ColumnRange {
    std::int64_t left = 0;
    std::int64_t right = 0;

    bool Empty() const { return right <= left; }
};

// The few drawing operations the reminder box needs, on one picture in one font. Coordinates are
// the picture's pixels; what falls outside the picture is not drawn.
class Canvas {
public:
    virtual ~Canvas() = default;

    // The width in pixels of a UTF-8 line in the canvas's font; a blank at its end counts.
    virtual int TextWidth(std::string_view line) = 0;

    // A rectangle covering x1 to x2 − 1 and y1 to y2 − 1: a one-pixel black outline, the inside
    // filled with `fill`. Nothing is drawn when x2 ≤ x1 or y2 ≤ y1.
    virtual void Rectangle(int x1, int y1, int x2, int y2, Color fill) = 0;

    // A UTF-8 line with the top-left corner of its text cell at (x, y), in the font's colour on
    // an opaque background of `background` as wide as the text and as high as the font's line.
    virtual void Text(int x, int y, std::string_view line, Color background) = 0;

    // The rows that Text(x, y, line, ...) may change: its cell, and as far as its glyphs reach
    // beyond it. A canvas that cannot tell gives every row.
    virtual RowRange TextRows(int /*y*/, std::string_view /*line*/) {
        return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    }

    // The columns that Text(x, y, line, ...) may change: its cell, and as far as its glyphs reach
    // beyond it to either side. A canvas that cannot tell gives every column.
    virtual ColumnRange TextColumns(int /*x*/, std::string_view /*line*/) {
        return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    }
};

// Where canvases come from: the system's text drawing (FreeType on Linux, GDI on Windows).
class Painter {
public:
    virtual ~Painter() = default;

    // A canvas drawing onto `picture` in `font`, its point size taken at `dotsPerInch`. The
    // picture outlives the canvas; everything drawn is in the picture once the canvas is gone.
    // On a part of a picture the canvas draws as on the whole picture, within the part's rows and
    // columns.
    virtual std::unique_ptr<Canvas> OpenCanvas(Picture& picture, const TextFont& font,
                                               double dotsPerInch) const = 0;
};

} // namespace ternak
