// winui_probe: what the end-to-end run asks of the Windows desktop from outside the program.
//   winui_probe hidden|shown   waits until the window exists and is hidden, or shown
//   winui_probe window         waits until the window is shown and prints its screen rectangle
//   winui_probe tray           prints the notification area's screen rectangle
//   winui_probe menu           waits for a shortcut menu and prints its screen rectangle
//   winui_probe dialog         waits for a dialog other than a message box titled "ternak" and
//                              prints its title
//   winui_probe message        waits for a message box titled "ternak" and prints its title and
//                              text
//   winui_probe wallpaper      prints the wallpaper file and the TileWallpaper value, as they
//                              stand when the probe starts (a process keeps what it was told first)
// Waits give up after a minute with status 1.
#include "platform/system/windows_text.h"

#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include <windows.h>

namespace {

using ternak::platform::Utf8FromWide;

bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::string Wallpaper() {
    wchar_t path[MAX_PATH] = {};
    SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0);
    return Utf8FromWide(path);
}

std::string TileWallpaper() {
    wchar_t value[16] = {};
    DWORD size = sizeof value;
    RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"TileWallpaper", RRF_RT_REG_SZ,
                 nullptr, value, &size);
    return Utf8FromWide(value);
}

std::string TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8FromWide(text);
}

// A shown dialog whose title is the program's name (a message box), or is not.
HWND ShownDialog(bool titledTernak) {
    for (HWND dialog = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); dialog != nullptr;
         dialog = FindWindowExW(nullptr, dialog, L"#32770", nullptr)) {
        if (IsWindowVisible(dialog) && (TextOf(dialog) == "ternak") == titledTernak) {
            return dialog;
        }
    }
    return nullptr;
}

void PrintRect(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    std::cout << bounds.left << ' ' << bounds.top << ' ' << bounds.right << ' ' << bounds.bottom
              << '\n';
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "hidden" || command == "shown" || command == "window") {
        const bool wanted = command != "hidden";
        HWND window = nullptr;
        const bool reached = WaitFor([&] {
            window = FindWindowW(L"TForm1", L"Напоминания на обоях");
            return window != nullptr && (IsWindowVisible(window) != FALSE) == wanted;
        });
        if (!reached) {
            std::cerr << "winui_probe: the window is "
                      << (window == nullptr ? "not there"
                          : wanted          ? "hidden"
                                            : "shown")
                      << '\n';
            return 1;
        }
        if (command == "window") {
            PrintRect(window);
        }
        return 0;
    }
    if (command == "tray") {
        HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
        if (tray == nullptr) {
            std::cerr << "winui_probe: no notification area\n";
            return 1;
        }
        PrintRect(tray);
        return 0;
    }
    if (command == "menu") {
        HWND menu = nullptr;
        if (!WaitFor([&] {
                menu = FindWindowW(L"#32768", nullptr);
                return menu != nullptr && IsWindowVisible(menu);
            })) {
            std::cerr << "winui_probe: no menu\n";
            return 1;
        }
        PrintRect(menu);
        return 0;
    }
    if (command == "dialog" || command == "message") {
        const bool message = command == "message";
        HWND dialog = nullptr;
        if (!WaitFor([&] { return (dialog = ShownDialog(message)) != nullptr; })) {
            std::cerr << "winui_probe: no " << command << '\n';
            return 1;
        }
        std::cout << TextOf(dialog) << '\n';
        // A message box's text is its static control's.
        for (HWND child = FindWindowExW(dialog, nullptr, L"Static", nullptr);
             message && child != nullptr;
             child = FindWindowExW(dialog, child, L"Static", nullptr)) {
            if (const std::string text = TextOf(child); !text.empty()) {
                std::cout << text << '\n';
            }
        }
        return 0;
    }
    if (command == "wallpaper") {
        std::cout << Wallpaper() << '\n' << TileWallpaper() << '\n';
        return 0;
    }
    std::cerr << "usage: winui_probe hidden | shown | window | tray | menu | dialog | message | "
                 "wallpaper\n";
    return 2;
}
