/*
 * Checks the file functions on what is particular to Windows: the read-only attribute, which must
 * stop a write and leave the file as it was, and names outside ASCII, passed as UTF-8.
 */
#include "common/file_faults.h"
#include "common/files.h"
#include "common/temp_folder.h"

#include <filesystem>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::ExpectFileError;
using testing::TempFolder;

TEST(WriteFileAtomically, ReadOnlyAttributeFailsAndStaysUnchanged) {
    TempFolder folder;
    const std::string path = folder.Write("ternak.dat", "old");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    ExpectFileError([&] { WriteFileAtomically(path, "new"); },
                    "Unable to create file \"" + path + "\"");
    EXPECT_EQ(folder.Read("ternak.dat"), "old");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"ternak.dat"});
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WriteFileAtomically, CyrillicNamesAreUtf8) {
    TempFolder folder;
    // Appended as plain bytes, because TempFolder::Path would convert a narrow name through the
    // system's code page. Path("") ends with a separator.
    const std::string path = folder.Path("") + "настройки.ini";
    WriteFileAtomically(path, "new");
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_TRUE(IsRegularFile(path));
    const std::string_view newer = "newer";
    WriteFileAtomically(path, std::span(&newer, 1), Durability::ReplaceOnly);
    EXPECT_EQ(ReadWholeFile(path), "newer");
}

} // namespace
} // namespace ternak
