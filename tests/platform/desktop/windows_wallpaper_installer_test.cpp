/*
 * Installs pictures through the Windows installer and then asks the system what it recorded: the
 * TileWallpaper value in the user's registry and the wallpaper path the desktop reports. The tests
 * change the real settings of the current user. ResetTileWallpaper comes first where tiling is
 * checked, so that a "1" left by an earlier run cannot pass for a result.
 */
#include "common/temp_folder.h"
#include "platform/desktop/windows_wallpaper_installer.h"
#include "platform/system/user_locale.h"
#include "platform/system/windows_text.h"

#include <string>

#include <windows.h>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

std::string TileWallpaper() {
    char data[16] = {};
    DWORD size = sizeof data;
    // RegGetValueA takes the buffer's size in bytes and guarantees a terminated string. A value of
    // another type, or one longer than the buffer, also ends up as "(missing)".
    const LSTATUS status = RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop",
                                        "TileWallpaper", RRF_RT_REG_SZ, nullptr, data, &size);
    return status == ERROR_SUCCESS ? data : "(missing)";
}

std::string DesktopWallpaperAnsi() {
    char path[MAX_PATH] = {};
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and so needs a
    // void function.
    EXPECT_TRUE(SystemParametersInfoA(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0));
    return path;
}

std::wstring DesktopWallpaperWide() {
    wchar_t path[MAX_PATH] = {};
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0));
    return path;
}

void ResetTileWallpaper() {
    // The size counts the terminating null: "0" takes two bytes.
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "TileWallpaper", REG_SZ,
                              "0", 2),
              ERROR_SUCCESS);
}

TEST(WindowsWallpaperInstaller, TilesThePictureAndTellsTheDesktop) {
    ResetTileWallpaper();
    WindowsWallpaperInstaller installer;
    EXPECT_EQ(installer.Name(), "windows");
    installer.Install("C:\\users\\Public\\rs.bmp");
    EXPECT_EQ(TileWallpaper(), "1");
    EXPECT_EQ(DesktopWallpaperAnsi(), "C:\\users\\Public\\rs.bmp");
}

TEST(RussianUserLocale, CyrillicPathSurvivesTheInstall) {
    TERNAK_REQUIRE_USER_LANGUAGE(LANG_RUSSIAN);
    ResetTileWallpaper();
    const std::string path = "C:\\users\\Public\\Обои\\напоминания.bmp";
    WindowsWallpaperInstaller().Install(path);
    EXPECT_EQ(TileWallpaper(), "1");
    EXPECT_EQ(DesktopWallpaperWide(), WideFromUtf8(path));
    // The same name in code page 1251, one byte a letter: Обои is CE E1 EE E8.
    EXPECT_EQ(DesktopWallpaperAnsi(), "C:\\users\\Public\\\xCE\xE1\xEE\xE8\\\xED\xE0\xEF\xEE\xEC"
                                      "\xE8\xED\xE0\xED\xE8\xFF.bmp");
}

// The desktop does not look for a relative name where the program stood, and the ANSI code page
// lacks some letters of a name: the desktop gets the full path, whole.
TEST(RussianUserLocale, ARelativeNameReachesTheDesktopAsItsFullPathInUtf16) {
    TERNAK_REQUIRE_USER_LANGUAGE(LANG_RUSSIAN);
    const testing::TempFolder folder;
    const std::wstring root = WideFromUtf8(folder.Path(""));
    const std::wstring picture = root + L"Обои\\日本.bmp";
    ASSERT_TRUE(CreateDirectoryW((root + L"Обои").c_str(), nullptr));
    HANDLE file = CreateFileW(picture.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    wchar_t before[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryW(root.c_str()));
    WindowsWallpaperInstaller().Install("Обои\\日本.bmp");
    // Going back before the checks makes the later file lookup prove that the reported path works
    // from another directory.
    SetCurrentDirectoryW(before);

    const std::wstring installed = DesktopWallpaperWide();
    EXPECT_EQ(installed, picture);
    EXPECT_NE(GetFileAttributesW(installed.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(picture.c_str());
}

} // namespace
} // namespace ternak::platform
