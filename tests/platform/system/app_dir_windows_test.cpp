/*
 * Checks the Windows side of the program's paths: the default output file in the working folder,
 * the running program's path and folder, and which folders count as installed. The working folder
 * belongs to the whole process, so InFolder changes it around a check and restores it.
 */
#include "platform/system/app_dir.h"
#include "platform/system/app_dir_system.h"
#include "platform/system/executable_path.h"
#include "platform/system/windows_text.h"

#include <filesystem>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

// Runs `check` with the working folder set to `folder`, then puts the old one back.
template <typename Check>
void InFolder(const std::wstring& folder, Check check) {
    const std::filesystem::path saved = std::filesystem::current_path();
    // A failed change returns from here, so `check` never runs in the wrong folder.
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    check();
    std::filesystem::current_path(saved);
}

TEST(DefaultOutputPath, JoinsTheWorkingFolderAndTheFileNameAsTheyStand) {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    const std::filesystem::path folder = base / L"ternak-выход";
    std::filesystem::create_directories(folder);
    InFolder(folder.wstring(),
             [&] { EXPECT_EQ(DefaultOutputPath(), Utf8FromWide(folder.wstring()) + "\\rs.bmp"); });
    // Possible only once InFolder has left the folder: Windows does not remove a process's working
    // folder.
    std::filesystem::remove(folder);
    // The root keeps its own separator, so the two stand doubled.
    InFolder(L"C:\\", [] { EXPECT_EQ(DefaultOutputPath(), "C:\\\\rs.bmp"); });
}

TEST(ExecutablePath, NamesTheRunningProgram) {
    const std::string path = ExecutablePath();
    EXPECT_TRUE(path.ends_with("\\platform_tests.exe")) << path;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(WideFromUtf8(path))));
}

TEST(AppDir, IsTheProgramsFolderWhenItCanBeWritten) {
    EXPECT_EQ(AppDir(), FolderOfPath(ExecutablePath()));
}

TEST(IsInstallFolder, IsAnyFolderUnderProgramFiles) {
    // "Program Files" must stand at the drive's root, in any case, with a separator of either kind
    // after it. That separator keeps "Program Files Extra" out, and also "C:\\Program Files" with
    // nothing behind it.
    const struct {
        std::string folder;
        bool installed;
    } cases[] = {
        {"C:\\Program Files\\ternak\\", true},
        {"c:\\program files\\ternak\\", true},
        {"C:\\Program Files\\Другая\\ternak\\", true},
        {"C:\\Program Files/ternak/", true},
        {"C:\\Program Files\\", true},
        {"C:\\Program Files", false},
        {"C:\\Program Files Extra\\ternak\\", false},
        {"C:\\ternak\\Program Files\\ternak\\", false},
        {"", false},
        {FolderOfPath(ExecutablePath()), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsInstallFolder(c.folder), c.installed) << c.folder;
    }
}

} // namespace
} // namespace ternak::platform
