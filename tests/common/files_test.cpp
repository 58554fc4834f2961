#include "common/errors.h"
#include "common/file_faults.h"
#include "common/files.h"
#include "common/temp_folder.h"

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::FileSizeLimit;
using testing::NoPermissionBits;
using testing::PermissionsDoNotBind;

using testing::ExpectFileError;

using testing::TempFolder;
using namespace std::string_literals;

std::string CreateError(const std::string& path) {
    return "Unable to create file \"" + path + "\"";
}

mode_t PermissionBits(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST(WriteFileAtomically, CreatesOrReplacesTheWholeContentAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.Path("ternak.dat");
    WriteFileAtomically(path, "first\r\n\0"s);
    EXPECT_EQ(folder.Read("ternak.dat"), "first\r\n\0"s);
    WriteFileAtomically(path, "2");
    EXPECT_EQ(folder.Read("ternak.dat"), "2");
    WriteFileAtomically(path, "");
    EXPECT_EQ(folder.Read("ternak.dat"), "");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"ternak.dat"});
}

TEST(WriteFileAtomically, KeepsThePermissionBitsOfTheReplacedFile) {
    if (const auto why = NoPermissionBits()) {
        GTEST_SKIP() << *why;
    }
    TempFolder folder;
    const std::string path = folder.Write("ternak.dat", "old");
    chmod(path.c_str(), 0604);
    WriteFileAtomically(path, "new");
    EXPECT_EQ(PermissionBits(path), mode_t{0604});
}

TEST(WriteFileAtomically, SymbolicLinkKeepsPointingAtItsFile) {
    TempFolder folder;
    const std::string target = folder.Write("target.dat", "old");
    const std::string link = folder.Path("link.dat");
    std::error_code ec;
    std::filesystem::create_symlink(target, link, ec);
    if (ec) {
        GTEST_SKIP() << "no symbolic link can be made here: " << ec.message();
    }
    WriteFileAtomically(link, "new");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(folder.Read("target.dat"), "new");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"link.dat", "target.dat"}));
}

TEST(WriteFileAtomically, ShortWriteFailsAndKeepsTheOldFile) {
    if (const auto why = FileSizeLimit::Unsupported()) {
        GTEST_SKIP() << *why;
    }
    TempFolder folder;
    const std::string path = folder.Write("ternak.dat", "old content");
    {
        FileSizeLimit limit(1024);
        ExpectFileError([&] { WriteFileAtomically(path, std::string(64 * 1024, 'x')); },
                        "Stream write error");
    }
    EXPECT_EQ(folder.Read("ternak.dat"), "old content");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"ternak.dat"});
}

TEST(WriteFileAtomically, PlaceWhereNoFileCanBeCreatedFails) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("folder"));
    folder.Write("plain", "x");
    const auto before = folder.Names();
    const std::string paths[] = {"", folder.Path("missing/ternak.dat"), folder.Path("folder"),
                                 folder.Path("plain/ternak.dat")};
    for (const std::string& path : paths) {
        ExpectFileError([&] { WriteFileAtomically(path, "new"); }, CreateError(path));
    }
    EXPECT_EQ(folder.Names(), before);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("folder")));
    EXPECT_EQ(folder.Read("plain"), "x");
}

TEST(WriteFileAtomicallyPermissionTest, ReadOnlyFileFailsAndStaysUnchanged) {
    if (const auto why = PermissionsDoNotBind()) {
        GTEST_SKIP() << *why;
    }
    TempFolder folder;
    const std::string path = folder.Write("ternak.dat", "old");
    chmod(path.c_str(), 0444);
    ExpectFileError([&] { WriteFileAtomically(path, "new"); }, CreateError(path));
    EXPECT_EQ(folder.Read("ternak.dat"), "old");
    EXPECT_EQ(PermissionBits(path), mode_t{0444});
    EXPECT_EQ(folder.Names(), std::set<std::string>{"ternak.dat"});
}

TEST(ReadWholeFile, ReadsEveryByte) {
    TempFolder folder;
    const std::string bytes = "a\r\nb\rc\n\0\xff"s;
    EXPECT_EQ(ReadWholeFile(folder.Write("f", bytes)), bytes);
    EXPECT_EQ(ReadWholeFile(folder.Write("empty", "")), "");
}

TEST(ReadWholeFile, WhatIsNoReadableFileFails) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("folder"));
    folder.Write("plain", "x");
    const std::string paths[] = {"", folder.Path("missing"), folder.Path("folder"),
                                 folder.Path("plain/f")};
    for (const std::string& path : paths) {
        ExpectFileError([&] { ReadWholeFile(path); }, "Unable to open file \"" + path + "\"");
    }
}

} // namespace
} // namespace ternak
