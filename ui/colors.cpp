#include "ui/colors.h"

namespace ternak::ui {

QColor ToQColor(Color color) {
    if (color == DefaultColor) {
        return Qt::black;
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

Color FromQColor(const QColor& color) {
    // Alpha has no place in the stored value.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace ternak::ui
