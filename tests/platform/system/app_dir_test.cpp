/*
 * Checks that FolderOfPath cuts a path by its text alone, with either slash or a drive's colon as
 * the separator.
 */
#include "platform/system/app_dir.h"

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

TEST(FolderOfPath, CutsAfterTheLastSeparatorAndKeepsIt) {
    EXPECT_EQ(FolderOfPath("/usr/bin/ternak"), "/usr/bin/");
    EXPECT_EQ(FolderOfPath("C:\\Program Files\\ternak.exe"), "C:\\Program Files\\");
    EXPECT_EQ(FolderOfPath("C:ternak.exe"), "C:");
    EXPECT_EQ(FolderOfPath("/ternak"), "/");
    // With no separator there is no folder to name.
    EXPECT_EQ(FolderOfPath("ternak"), "");
    EXPECT_EQ(FolderOfPath(""), "");
}

} // namespace
} // namespace ternak::platform
