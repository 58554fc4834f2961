#pragma once

#include <QRect>

class QFont;

namespace ternak::ui {

// The window's design counts pixels for a small interface font. The window shows the desktop's
// own font instead and scales every position and size of the design by one factor, taken from
// that font, so the arrangement stays the design's and no caption is cut. A font no larger than
// the design's keeps the design's pixels.
class DesignScale {
public:
    explicit DesignScale(const QFont& font);

    double Factor() const { return factor_; }
    int Length(int designPixels) const;
    QPoint Point(int left, int top) const;
    // Edges are scaled, not sizes: controls that touch in the design touch here too.
    QRect Rect(int left, int top, int width, int height) const;

private:
    double factor_;
};

} // namespace ternak::ui
