#include "composer/reminder_box.h"

#include "composer/qt_conversions.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>

namespace ternak {
namespace {

constexpr Color ShadowColor = 0x2A2A2A;

// A filled rectangle with a one-pixel black outline, covering x1 to x2 - 1 and y1 to y2 - 1.
void OutlinedRectangle(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& fill) {
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), Qt::black);
    if (x2 - x1 > 2 && y2 - y1 > 2) {
        painter.fillRect(QRect(QPoint(x1 + 1, y1 + 1), QPoint(x2 - 2, y2 - 2)), fill);
    }
}

} // namespace

void DrawReminderBox(QImage& picture, const ReminderLines& lines, const BoxPlacement& placement) {
    if (lines.LineCount() == 0) {
        return;
    }
    // Point sizes follow the resolution of the device painted on.
    const int dotsPerMeter = static_cast<int>(std::lround(placement.dotsPerInch / 0.0254));
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);

    QPainter painter(&picture);
    const QFont font = ToQFont(placement.font);
    painter.setFont(font);
    const QFontMetrics metrics(font, &picture);
    int widest = 0;
    for (const std::string& line : lines.Lines()) {
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(line)));
    }

    const int x = placement.x;
    const int y = placement.y;
    const int pitch = 2 * placement.font.size;
    const int textHeight = pitch * lines.LineCount();
    const QColor box = ToQColor(placement.boxColor);
    OutlinedRectangle(painter, x - 7, y - 7, x + widest + 13, y + textHeight + 13,
                      ToQColor(ShadowColor));
    OutlinedRectangle(painter, x - 10, y - 10, x + widest + 10, y + textHeight + 10, box);

    painter.setPen(ToQColor(placement.font.color));
    int top = y;
    for (const std::string& line : lines.Lines()) {
        const QString text = QString::fromStdString(line);
        painter.fillRect(QRect(x, top, metrics.horizontalAdvance(text), metrics.height()), box);
        painter.drawText(QPoint(x, top + metrics.ascent()), text);
        top += pitch;
    }
}

} // namespace ternak
