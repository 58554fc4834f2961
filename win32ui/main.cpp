// ternak: the reminder window in the notification area, with the system's own controls.

#include "common/large_buffer.h"
#include "platform/system/app_dir.h"
#include "platform/system_program_parts.h"
#include "win32ui/main_window.h"
#include "win32ui/window_instance.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The program stays running: an update's pictures must not stay resident after it.
    ternak::ReturnLargeBlocksOnFree();
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES |
                                                             ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // The picture decoders are COM objects; the dialogs want a single-threaded apartment.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    const std::string appDir = ternak::platform::AppDir();
    // One window per folder: a second start shows the running window instead.
    ternak::win32ui::WindowInstance instance(appDir);
    if (!instance.Claim()) {
        return 0;
    }

    const ternak::platform::SystemProgramParts system;
    auto environment = system.Environment(appDir);
    environment.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    environment.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    environment.dotsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    ternak::win32ui::MainWindow window(std::move(environment), instance.ShowRequestMessage());
    window.Start();
    window.Show();
    const int status = window.Run();
    CoUninitialize();
    return status;
}
