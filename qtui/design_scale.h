#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace ternak::qtui {

// The window's design counts pixels for a small interface font. The window shows the desktop's
// own font instead and scales every position and size of the design by one factor, taken from
// that font, so the arrangement stays the design's and no caption is cut. A font no larger than
// the design's keeps the design's pixels. The window, frame included, must stay on its screen:
// the factor grows no further than the screen's available area allows.
class DesignScale {
public:
    // The client area of the design's window.
    static constexpr QSize WindowSize{578, 399};

    // Scaled to the font of `widget`, within the screen it is on.
    explicit DesignScale(const QWidget& widget);

    // The room the window's client area has on the screen of `widget`, its frame set aside.
    static QSize Room(const QWidget& widget);

    double Factor() const { return factor_; }
    int Length(int designPixels) const;
    QPoint Point(int left, int top) const;
    // Edges are scaled, not sizes: controls that touch in the design touch here too.
    QRect Rect(int left, int top, int width, int height) const;

private:
    double factor_;
};

} // namespace ternak::qtui
