#include "common/file_stamp.h"
#include "common/files.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>

namespace ternak {
namespace {

TEST(FileStampTest, TellsAReplacedFileFromTheSameOne) {
    testing::TempFolder folder;
    const std::string path = folder.Write("ternak.dat", "first");
    EXPECT_EQ(StampOf(folder.Path("missing")), std::nullopt);

    const std::optional<FileStamp> first = StampOf(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(StampOf(path), first);
    // The same size within the same clock tick: a crash-safe write still makes another file.
    WriteFileAtomically(path, "other");
    EXPECT_NE(StampOf(path), first);
}

} // namespace
} // namespace ternak
