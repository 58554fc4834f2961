#include "platform/desktop/windows_wallpaper_installer.h"

#include "common/errors.h"
#include "platform/system/windows_text.h"

#include <windows.h>

namespace ternak::platform {
namespace {

void SetTileWallpaper() {
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0,
                                     KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        static constexpr char One[] = "1";
        status = RegSetValueExA(key, "TileWallpaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(One),
                                sizeof One);
        RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
        throw Error(MessageId::CannotSetRegistryValue, {"TileWallpaper"});
    }
}

// The desktop keeps the path it is given: a relative one would name another file, or none, once
// the desktop looks for it from its own folder.
std::wstring FullPath(const std::string& utf8Path) {
    const std::wstring path = WideFromUtf8(utf8Path);
    if (path.empty()) {
        return path;
    }
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    if (full.empty()) {
        return path;
    }
    full.resize(
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    return full;
}

} // namespace

std::string_view WindowsWallpaperInstaller::Name() const {
    return "windows";
}

void WindowsWallpaperInstaller::Install(const std::string& picturePath) {
    SetTileWallpaper();
    // The wide call: a name outside the ANSI code page reaches the desktop whole.
    std::wstring path = FullPath(picturePath);
    // SPIF_SENDWININICHANGE alone: the desktop changes now, the profile keeps its own choice.
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_SENDWININICHANGE);
}

} // namespace ternak::platform
