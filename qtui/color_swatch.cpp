/*
 * Keeps one colour and draws it whenever Qt repaints the widget.
 */
#include "qtui/color_swatch.h"

#include "qtui/qt_conversions.h"

#include <QPainter>

namespace ternak::qtui {

void ColorSwatch::SetBrushColor(Color color) {
    color_ = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The inset leaves the black showing as outline: 20 by 10 fills 18 by 8.
    painter.fillRect(rect().adjusted(1, 1, -1, -1), ToQColor(color_));
}

} // namespace ternak::qtui
