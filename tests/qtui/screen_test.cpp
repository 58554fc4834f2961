// The window on screens of several sizes and scale factors. CTest runs this once per screen:
// TERNAK_SCREEN_PIXELS ("WIDTHxHEIGHT") is the size of the offscreen screen in device pixels.

#include "common/temp_folder.h"
#include "qtui/main_window.h"
#include "qtui/object_names.h"
#include "qtui/screen_pixels.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace ternak;
using namespace ternak::qtui;

class ScreenTest : public QObject {
    Q_OBJECT

private slots:
    void sizeInDevicePixels();
    void windowStaysOnTheScreen_data();
    void windowStaysOnTheScreen();
};

// The figures the user places the text box by are the picture's pixels, whatever Qt's scale.
void ScreenTest::sizeInDevicePixels() {
    const QStringList expected = qEnvironmentVariable("TERNAK_SCREEN_PIXELS").split('x');
    QCOMPARE(expected.size(), 2);
    QCOMPARE(DevicePixelSize(*QGuiApplication::primaryScreen()),
             QSize(expected[0].toInt(), expected[1].toInt()));
}

void ScreenTest::windowStaysOnTheScreen_data() {
    QTest::addColumn<double>("fontScale");
    QTest::newRow("desktop font") << 1.0;
    QTest::newRow("1.5 times the font") << 1.5;
    QTest::newRow("3 times the font") << 3.0;
}

// The whole window, frame included, lies on the available area; what does not fit scrolls, so
// every control can still be reached.
void ScreenTest::windowStaysOnTheScreen() {
    QFETCH(double, fontScale);
    const QFont desktopFont = QApplication::font();
    QFont font = desktopFont;
    font.setPointSizeF(font.pointSizeF() * fontScale);
    QApplication::setFont(font);
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(desktopFont); });

    testing::TempFolder folder;
    program::ProgramEnvironment environment;
    environment.appDir = folder.Path("");
    MainWindow window(std::move(environment));
    window.show();
    QCoreApplication::processEvents();

    const QRect available = window.screen()->availableGeometry();
    QVERIFY2(available.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5x%6")
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));

    auto* scroller = window.findChild<QScrollArea*>();
    QVERIFY(scroller != nullptr);
    const QSize page = scroller->widget()->size();
    QVERIFY(page.width() >= 578 && page.height() >= 399);
    auto* hideButton = window.findChild<QPushButton*>(object_names::HideButton);
    QVERIFY(hideButton != nullptr);
    scroller->ensureWidgetVisible(hideButton);
    const QRect shown(hideButton->mapTo(&window, QPoint(0, 0)), hideButton->size());
    QVERIFY(window.rect().contains(shown));
}

QTEST_MAIN(ScreenTest)
#include "screen_test.moc"
