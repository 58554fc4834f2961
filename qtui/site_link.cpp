#include "qtui/site_link.h"

#include "qtui/qt_conversions.h"

#include <cmath>

#include <QDesktopServices>
#include <QMouseEvent>

namespace ternak::qtui {
namespace {

constexpr Color PointedColor = 0xFF0000; // blue
constexpr Color RestingColor = 0x000000;
constexpr int FontPixels = 13;

} // namespace

SiteLink::SiteLink(const QString& siteName, const QUrl& address, QWidget* parent, double scale)
    : QLabel(siteName, parent), address_(address) {
    QFont look(QStringLiteral("Arial"));
    look.setPixelSize(static_cast<int>(std::lround(FontPixels * scale)));
    setFont(look);
    setCursor(Qt::PointingHandCursor);
    ShowAsLink(false);
}

void SiteLink::enterEvent(QEnterEvent* event) {
    ShowAsLink(true);
    QLabel::enterEvent(event);
}

void SiteLink::leaveEvent(QEvent* event) {
    ShowAsLink(false);
    QLabel::leaveEvent(event);
}

void SiteLink::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a left button let go over the label, as with any button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // Nobody is told when no browser opens it.
        QDesktopServices::openUrl(address_);
    }
    QLabel::mouseReleaseEvent(event);
}

void SiteLink::ShowAsLink(bool pointedAt) {
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, ToQColor(pointedAt ? PointedColor : RestingColor));
    setPalette(colors);
    QFont look = font();
    look.setUnderline(pointedAt);
    setFont(look);
}

} // namespace ternak::qtui
