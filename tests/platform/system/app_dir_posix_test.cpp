#include "platform/system/app_dir.h"
#include "platform/system/executable_path.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

// The tests run in the build tree, a copy that is not installed, from a folder they may write.
TEST(DefaultOutputPath, JoinsTheWorkingFolderAndTheFileName) {
    EXPECT_EQ(DefaultOutputPath(), std::filesystem::current_path().string() + "/rs.bmp");
    EXPECT_EQ(WorkingFolderOutputPath(), DefaultOutputPath());
}

TEST(AppDir, IsTheProgramsFolderForACopyThatIsNotInstalled) {
    EXPECT_EQ(AppDir(), FolderOfPath(ExecutablePath()));
}

} // namespace
} // namespace ternak::platform
