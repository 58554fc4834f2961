#include "qtui/qt_conversions.h"

#include <limits>

#include <QGuiApplication>

namespace ternak {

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

QFont ToQFont(const TextFont& font) {
    QFont result = QGuiApplication::font();
    if (font.name != "default") {
        result.setFamily(QString::fromStdString(font.name));
    }
    if (font.size > 0) {
        result.setPointSize(font.size);
    } else if (font.size < 0) {
        // A negative size counts pixels; the most negative one has no positive twin in an int.
        result.setPixelSize(font.size == std::numeric_limits<int>::min()
                                ? std::numeric_limits<int>::max()
                                : -font.size);
    }
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    return result;
}

} // namespace ternak
