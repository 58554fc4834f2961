/*
 * Checks that a path is cut just after its last slash, backslash or drive colon, with an empty
 * folder when it has none, and that the default output path lies in the working folder.
 */
#include "platform/app_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ternak::platform {
namespace {

TEST(FolderOfPath, CutsAfterTheLastSeparatorAndKeepsIt) {
    EXPECT_EQ(FolderOfPath("/usr/bin/ternak"), "/usr/bin/");
    EXPECT_EQ(FolderOfPath("C:\\Program Files\\ternak.exe"), "C:\\Program Files\\");
    EXPECT_EQ(FolderOfPath("C:ternak.exe"), "C:");
    EXPECT_EQ(FolderOfPath("/ternak"), "/");
    EXPECT_EQ(FolderOfPath("ternak"), "");
    EXPECT_EQ(FolderOfPath(""), "");
}

TEST(DefaultOutputPath, JoinsTheWorkingFolderAndTheFileName) {
    EXPECT_EQ(DefaultOutputPath(), std::filesystem::current_path().string() + "/rs.bmp");
}

} // namespace
} // namespace ternak::platform
