/*
 * Checks that installing a wallpaper sets the registry's tiling value and gives the desktop the
 * picture's path, and that AnsiPath converts paths to the user's code page. The helpers read the
 * results back from the system, not from the installer.
 */
#include "platform/windows_text.h"
#include "platform/windows_wallpaper_installer.h"
#include "user_locale.h"

#include <string>
#include <windows.h>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

std::string TileWallpaper() {
    char data[16] = {};
    DWORD size = sizeof data;
    const LSTATUS status = RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop",
                                        "TileWallpaper", RRF_RT_REG_SZ, nullptr, data, &size);
    // Any failure gives "(missing)", including a value of another type or one longer than the
    // buffer.
    return status == ERROR_SUCCESS ? data : "(missing)";
}

std::string DesktopWallpaperAnsi() {
    char path[MAX_PATH] = {};
    EXPECT_TRUE(SystemParametersInfoA(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0));
    return path;
}

std::wstring DesktopWallpaperWide() {
    wchar_t path[MAX_PATH] = {};
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0));
    return path;
}

// Starts from "0", so that a "1" found afterwards must come from the install. The size 2 counts
// the digit and its terminating null.
void ResetTileWallpaper() {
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
    // The wide call shows the path reached the desktop whole; the ANSI call below gives the same
    // path in code page 1251, one byte for each Cyrillic letter.
    EXPECT_EQ(DesktopWallpaperWide(), WideFromUtf8(path));
    EXPECT_EQ(DesktopWallpaperAnsi(), "C:\\users\\Public\\\xCE\xE1\xEE\xE8\\\xED\xE0\xEF\xEE\xEC"
                                      "\xE8\xED\xE0\xED\xE8\xFF.bmp");
}

struct AnsiCase {
    std::string utf8;
    std::string ansi;
};

// A character the code page lacks becomes "?", never a look-alike such as "e" for "é".
TEST(RussianUserLocale, AnsiPathUsesCodePage1251WithoutBestFit) {
    TERNAK_REQUIRE_USER_LANGUAGE(LANG_RUSSIAN);
    const AnsiCase cases[] = {
        {"", ""},
        {"C:\\rs.bmp", "C:\\rs.bmp"},
        {"C:\\Ёж\\café.bmp", "C:\\\xA8\xE6\\caf?.bmp"},
        {"C:\\日本.bmp", "C:\\??.bmp"},
    };
    for (const AnsiCase& c : cases) {
        EXPECT_EQ(AnsiPath(c.utf8), c.ansi) << c.utf8;
    }
}

TEST(EnglishUserLocale, AnsiPathUsesCodePage1252WithoutBestFit) {
    TERNAK_REQUIRE_USER_LANGUAGE(LANG_ENGLISH);
    // "é" exists in this code page as the byte E9, while "ĉ" does not and must not turn into a
    // plain "c".
    const AnsiCase cases[] = {
        {"C:\\café.bmp", "C:\\caf\xE9.bmp"},
        {"C:\\Ёж.bmp", "C:\\??.bmp"},
        {"C:\\ĉ.bmp", "C:\\?.bmp"},
    };
    for (const AnsiCase& c : cases) {
        EXPECT_EQ(AnsiPath(c.utf8), c.ansi) << c.utf8;
    }
}

} // namespace
} // namespace ternak::platform
