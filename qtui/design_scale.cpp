#include "qtui/design_scale.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QScreen>
#include <QWidget>

namespace ternak::qtui {
namespace {

// Labels of the design that are exactly as wide as their captions, and the line height of the
// design's font.
struct DesignCaption {
    const char* text;
    int width;
};
constexpr DesignCaption DesignCaptions[] = {
    {"Ширина экрана:", 89},
    {"Высота экрана:", 84},
    {"Отступ справа", 79},
    {"Отступ сверху", 77},
    {"Имя файла:", 65},
    {"Имя файла измененной картинки", 187},
    {"Макс. кол-во симв. в строке", 161},
    {"_______________", 75},
};
constexpr double DesignLineHeight = 15;

} // namespace

DesignScale::DesignScale(const QWidget& widget) {
    const QFontMetricsF metrics(widget.font());
    double factor = std::max(1.0, metrics.height() / DesignLineHeight);
    for (const DesignCaption& caption : DesignCaptions) {
        factor = std::max(factor, metrics.horizontalAdvance(QString::fromUtf8(caption.text)) /
                                      caption.width);
    }
    const QSize room = Room(widget);
    // Edges are rounded up, hence the pixel to spare.
    const double fitting = std::min(static_cast<double>(room.width() - 1) / WindowSize.width(),
                                    static_cast<double>(room.height() - 1) / WindowSize.height());
    factor_ = std::max(1.0, std::min(factor, fitting));
}

QSize DesignScale::Room(const QWidget& widget) {
    const QWidget& window = *widget.window();
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return WindowSize;
    }
    // Before the window is first shown its frame is not known: the window manager's is taken as
    // a title bar of two lines of the font and borders of a few pixels.
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                   outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (frame.isNull()) {
        const int border = 8;
        frame = QMargins(border, 2 * window.fontMetrics().height() + border, border, border);
    }
    return screen->availableGeometry().size().shrunkBy(frame);
}

int DesignScale::Length(int designPixels) const {
    return static_cast<int>(std::ceil(designPixels * factor_));
}

QPoint DesignScale::Point(int left, int top) const {
    return {Length(left), Length(top)};
}

QRect DesignScale::Rect(int left, int top, int width, int height) const {
    const QPoint topLeft = Point(left, top);
    return {topLeft, Point(left + width, top + height) - QPoint(1, 1)};
}

} // namespace ternak::qtui
