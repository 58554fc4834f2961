#include "platform/qt_painter.h"

#include "platform/qt_conversions.h"

#include <cmath>
#include <cstdint>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace ternak::platform {
namespace {

std::unique_ptr<QGuiApplication> ApplicationUnlessThere() {
    if (QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Qt keeps the arguments for the application's lifetime.
    static int argc = 1;
    static char name[] = "ternak";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The picture's own rows as a Qt image, not copied. A 32-bit picture read from a BMP file has its
// fourth bytes opaque, as Qt's 32-bit RGB format takes them.
QImage RowsOf(Picture& picture, double dotsPerInch) {
    QImage image(picture.Row(0), picture.Width(), picture.Height(), picture.Stride(),
                 picture.BitsPerPixel() == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888);
    // Point sizes follow the resolution of the device painted on.
    const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

QString Utf16(std::string_view line) {
    return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

class QtCanvas : public Canvas {
public:
    QtCanvas(Picture& picture, const TextFont& font, double dotsPerInch)
        : image_(RowsOf(picture, dotsPerInch)), font_(ToQFont(font)), metrics_(font_, &image_),
          painter_(&image_) {
        painter_.setFont(font_);
        painter_.setPen(ToQColor(font.color));
    }

    int TextWidth(std::string_view line) override {
        return metrics_.horizontalAdvance(Utf16(line));
    }

    void Rectangle(int x1, int y1, int x2, int y2, Color fill) override {
        if (x2 <= x1 || y2 <= y1) {
            return;
        }
        painter_.fillRect(Inside(x1, y1, x2, y2), Qt::black);
        if (std::int64_t{x2} - x1 > 2 && std::int64_t{y2} - y1 > 2) {
            painter_.fillRect(Inside(x1 + 1, y1 + 1, x2 - 1, y2 - 1), ToQColor(fill));
        }
    }

    void Text(int x, int y, std::string_view line, Color background) override {
        const QString text = Utf16(line);
        const int width = metrics_.horizontalAdvance(text);
        const int height = metrics_.height();
        // A line far outside the picture is left out; Qt's coordinates would overflow. Glyphs
        // reach at most a line's height beyond their cell.
        if (std::int64_t{x} + width < -height || std::int64_t{y} + height < -height ||
            x > image_.width() + height || y > image_.height() + height) {
            return;
        }
        painter_.fillRect(QRect(x, y, width, height), ToQColor(background));
        painter_.drawText(QPoint(x, y + metrics_.ascent()), text);
    }

private:
    // The part within the picture of the pixels x1 to x2 − 1 and y1 to y2 − 1.
    QRect Inside(int x1, int y1, int x2, int y2) const {
        return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)) & image_.rect();
    }

    QImage image_;
    QFont font_;
    QFontMetrics metrics_;
    QPainter painter_;
};

} // namespace

QtPainter::QtPainter() : application_(ApplicationUnlessThere()) {}

std::unique_ptr<Canvas> QtPainter::OpenCanvas(Picture& picture, const TextFont& font,
                                              double dotsPerInch) const {
    return std::make_unique<QtCanvas>(picture, font, dotsPerInch);
}

} // namespace ternak::platform
