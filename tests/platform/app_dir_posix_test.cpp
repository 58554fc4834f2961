/*
 * Checks that the default output path is the working folder, a slash and the file name.
 */
#include "platform/app_dir.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

TEST(DefaultOutputPath, JoinsTheWorkingFolderAndTheFileName) {
    EXPECT_EQ(DefaultOutputPath(), std::filesystem::current_path().string() + "/rs.bmp");
}

} // namespace
} // namespace ternak::platform
