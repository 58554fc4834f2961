#include "platform/drawing/qt_painter.h"

#include "platform/drawing/qt_conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

namespace ternak::platform {
namespace {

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
        : image_(RowsOf(picture, dotsPerInch)), whole_(0, 0, picture.Width(), picture.FullHeight()),
          font_(ToQFont(font)), metrics_(font_, &image_), painter_(&image_) {
        painter_.setFont(font_);
        painter_.setPen(ToQColor(font.color));
        // A band is drawn on as the whole picture; its own rows clip what is drawn.
        if (picture.FirstRow() != 0) {
            painter_.translate(0, -picture.FirstRow());
        }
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
            x > whole_.width() + height || y > whole_.height() + height) {
            return;
        }
        painter_.fillRect(QRect(x, y, width, height), ToQColor(background));
        painter_.drawText(QPoint(x, y + metrics_.ascent()), text);
    }

    RowRange TextRows(int y, std::string_view line) override {
        // Marks may stack far above or below their letters, beyond anything the font's metrics
        // tell: the glyphs are laid out as drawText lays them out, and their boxes counted.
        QTextLayout layout(Utf16(line), font_, &image_);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(painter_.layoutDirection());
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine textLine = layout.createLine();
        layout.endLayout();
        // The layout's baseline lies at its ascent; drawText puts it at y + ascent().
        const double baseline = std::int64_t{y} + metrics_.ascent() - textLine.ascent();
        double top = y;
        double bottom = std::int64_t{y} + metrics_.height();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                const QRectF box = font.boundingRect(glyphs[i]);
                top = std::min(top, baseline + positions[i].y() + box.top());
                bottom = std::max(bottom, baseline + positions[i].y() + box.bottom());
            }
        }
        // Smoothing may darken pixels just beyond the outlines.
        constexpr int Smoothing = 2;
        return {static_cast<std::int64_t>(std::floor(top)) - Smoothing,
                static_cast<std::int64_t>(std::ceil(bottom)) + Smoothing};
    }

private:
    // The part within the picture of the pixels x1 to x2 − 1 and y1 to y2 − 1.
    QRect Inside(int x1, int y1, int x2, int y2) const {
        return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)) & whole_;
    }

    QImage image_;
    QRect whole_; // the whole picture, of which image_ may hold a band
    QFont font_;
    QFontMetrics metrics_;
    QPainter painter_;
};

} // namespace

QtPainter::QtPainter() : makesApplication_(QCoreApplication::instance() == nullptr) {
    if (makesApplication_) {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    }
}

std::unique_ptr<Canvas> QtPainter::OpenCanvas(Picture& picture, const TextFont& font,
                                              double dotsPerInch) const {
    if (makesApplication_ && !application_) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt keeps the arguments for the application's lifetime.
        static int argc = 1;
        static char name[] = "ternak";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QtCanvas>(picture, font, dotsPerInch);
}

} // namespace ternak::platform
