/*
 * Draws one 16-unit layout at 16, 32 and 64 pixels and gathers the three pixmaps in a single
 * QIcon.
 */
#include "qtui/program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace ternak::qtui {

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // A unit is a sixteenth of the side, 2 pixels at size 32; pen widths are given in it too,
        // so lines thicken with the size.
        const qreal unit = size / 16.0;
        painter.setPen(QPen(QColor(0x80, 0x60, 0x00), unit));
        painter.setBrush(QColor(0xFF, 0xFF, 0x80));
        painter.drawRect(QRectF(1.5 * unit, 2.5 * unit, 13 * unit, 12 * unit));
        painter.setPen(QPen(QColor(0x40, 0x40, 0x40), unit));
        for (int line = 0; line < 3; ++line) {
            const qreal y = (7 + 2.5 * line) * unit;
            painter.drawLine(QPointF(4 * unit, y), QPointF(12 * unit, y));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xD0, 0x20, 0x20));
        painter.drawEllipse(QPointF(8 * unit, 3.5 * unit), 2 * unit, 2 * unit);
        // Painting has to end before the pixmap is handed on.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace ternak::qtui
