/*
 * Sets the Windows wallpaper in two steps: the registry is told to tile, then the desktop is given
 * the picture's path. Install runs them in that order, so a registry failure throws before the
 * wallpaper is touched. The path goes from UTF-8 through UTF-16 to the ANSI code page that the
 * call's A variant expects.
 */
#include "platform/windows_wallpaper_installer.h"

#include "common/errors.h"
#include "platform/windows_text.h"

#include <windows.h>

namespace ternak::platform {
namespace {

void SetTileWallpaper() {
    HKEY key = nullptr;
    // Opens the key, or creates it when it is not there yet.
    LSTATUS status = RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0,
                                     KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        static constexpr char One[] = "1";
        // The size is 2, not 1: REG_SZ data includes the terminating zero.
        status = RegSetValueExA(key, "TileWallpaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(One),
                                sizeof One);
        RegCloseKey(key);
    }
    // Covers both steps: status holds the failure to open the key or, once that worked, the result
    // of the write.
    if (status != ERROR_SUCCESS) {
        throw Error(MessageId::CannotSetRegistryValue, {"TileWallpaper"});
    }
}

} // namespace

std::string AnsiPath(const std::string& utf8Path) {
    const std::wstring wide = WideFromUtf8(utf8Path);
    const int size = static_cast<int>(wide.size());
    // Measured with the same code page and flags as the conversion below, so the size fits what is
    // written.
    std::string ansi(
        static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                                     size, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, ansi.data(),
                        static_cast<int>(ansi.size()), nullptr, nullptr);
    return ansi;
}

std::string_view WindowsWallpaperInstaller::Name() const {
    return "windows";
}

void WindowsWallpaperInstaller::Install(const std::string& picturePath) {
    SetTileWallpaper();
    // A copy of its own, because the system call takes a pointer to non-const data.
    std::string path = AnsiPath(picturePath);
    // SPIF_SENDWININICHANGE alone: the desktop changes now, the profile keeps its own choice.
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_SENDWININICHANGE);
}

} // namespace ternak::platform
