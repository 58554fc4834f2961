// ternak: the reminder window in the notification area.

#include "platform/app_dir.h"
#include "platform/large_buffer.h"
#include "platform/locale_date_format.h"
#include "platform/today.h"
#include "platform/wallpaper_installer.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QSystemTrayIcon>

int main(int argc, char* argv[]) {
    // The program stays running: an update's pictures must not stay resident after it.
    ternak::platform::ReturnLargeBlocksOnFree();
    QApplication application(argc, argv);
    QApplication::setApplicationName("ternak");
    // Hiding the window into the notification area must not end the program; closing it does.
    QApplication::setQuitOnLastWindowClosed(false);

    ternak::ui::WindowEnvironment environment;
    environment.appDir = ternak::platform::AppDir();
    environment.defaultOutputPath = ternak::platform::DefaultOutputPath();
    environment.dateFormat = ternak::platform::LocaleDateFormat();
    environment.today = [] { return ternak::platform::Today(); };
    environment.installer =
        ternak::platform::ChooseWallpaperInstaller(ternak::platform::CurrentDesktopEnvironment());
    // Without a notification area there would be no way back to a hidden window.
    environment.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();

    ternak::ui::MainWindow window(std::move(environment));
    window.Start();
    window.show();
    return QApplication::exec();
}
