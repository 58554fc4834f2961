#pragma once

#include <QLabel>
#include <QUrl>

namespace ternak::qtui {

// The product's web site name, drawn like a link. Pointing at it turns it blue and underlined;
// clicking it opens the web address in the user's browser.
class SiteLink : public QLabel {
    Q_OBJECT
public:
    // `scale` enlarges the link's own small font along with the window's.
    SiteLink(const QString& siteName, const QUrl& address, QWidget* parent = nullptr,
             double scale = 1.0);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowAsLink(bool pointedAt);

    QUrl address_;
};

} // namespace ternak::qtui
