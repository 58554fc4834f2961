// ternak: the reminder window in the notification area.

#include "common/large_buffer.h"
#include "common/version.h"
#include "platform/system/app_dir.h"
#include "platform/system/termination_request.h"
#include "platform/system_program_parts.h"
#include "qtui/main_window.h"
#include "qtui/qt_translations.h"
#include "qtui/screen_pixels.h"
#include "qtui/window_instance.h"

#include <iostream>
#include <string_view>

#include <QApplication>
#include <QScreen>
#include <QSessionManager>
#include <QSystemTrayIcon>

int main(int argc, char* argv[]) {
    // Answered before anything needs a display.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "ternak " << ternak::ProgramVersion << '\n';
        return 0;
    }
    // The program stays running: an update's pictures must not stay resident after it.
    ternak::ReturnLargeBlocksOnFree();
    QApplication application(argc, argv);
    QApplication::setApplicationName("ternak");
    ternak::qtui::InstallQtRussianTranslation(application);
    // Hiding the window into the notification area must not end the program; closing it does.
    QApplication::setQuitOnLastWindowClosed(false);

    const std::string appDir = ternak::platform::AppDir();
    // One window per folder: a second start shows the running window instead.
    ternak::qtui::WindowInstance instance(QString::fromStdString(appDir));
    if (!instance.Claim()) {
        return 0;
    }

    const ternak::platform::SystemProgramParts system;
    auto environment = system.Environment(appDir);
    environment.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize pixels = ternak::qtui::DevicePixelSize(*screen);
        environment.screenWidth = pixels.width();
        environment.screenHeight = pixels.height();
        environment.dotsPerInch = screen->logicalDotsPerInch();
    }

    ternak::qtui::MainWindow window(std::move(environment));
    QObject::connect(&instance, &ternak::qtui::WindowInstance::ShowRequested, &window,
                     [&window] { window.Program().ShowFromTray(); });
    window.Start();
    // Logout, shutdown or a signal: the edits are saved first, and the program ends as "Выход"
    // ends it. The session manager's request to save leaves the ending to it. Until the user can
    // edit, the system's default stands: there is nothing to save yet.
    const ternak::platform::TerminationRequest termination;
    QObject::connect(&termination, &ternak::platform::TerminationRequest::Requested, &window,
                     [&window] {
                         window.SaveForSessionEnd();
                         QApplication::quit();
                     });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.SaveForSessionEnd(); });
    window.show();
    return QApplication::exec();
}
