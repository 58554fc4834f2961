/*
 * Finds the smallest factor, at least 1, that makes room for the font's line height and the listed
 * captions, then multiplies lengths, points and rectangle edges by it, rounding up.
 */
#include "ui/design_scale.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>

namespace ternak::ui {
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

DesignScale::DesignScale(const QFont& font) {
    const QFontMetricsF metrics(font);
    double factor = std::max(1.0, metrics.height() / DesignLineHeight);
    for (const DesignCaption& caption : DesignCaptions) {
        // A caption 65 wide in the design that now measures 78 needs 78 / 65 = 1.2; the largest
        // ratio wins.
        factor = std::max(factor, metrics.horizontalAdvance(QString::fromUtf8(caption.text)) /
                                      caption.width);
    }
    factor_ = factor;
}

int DesignScale::Length(int designPixels) const {
    return static_cast<int>(std::ceil(designPixels * factor_));
}

QPoint DesignScale::Point(int left, int top) const {
    return {Length(left), Length(top)};
}

QRect DesignScale::Rect(int left, int top, int width, int height) const {
    const QPoint topLeft = Point(left, top);
    // At factor 1.5 an edge at 5 lands on 8 for both neighbours; QRect's second corner is
    // inclusive, hence the 1 off.
    return {topLeft, Point(left + width, top + height) - QPoint(1, 1)};
}

} // namespace ternak::ui
