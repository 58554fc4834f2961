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

TEST(WriteFileAtomically, DanglingSymbolicLinkGetsItsFileAndStaysALink) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("pictures"));
    struct Case {
        std::string link;
        std::filesystem::path pointsAt;
        std::string file; // what the write creates
    };
    const Case cases[] = {
        {"relative.bmp", "pictures/rs.bmp", "pictures/rs.bmp"},
        {"absolute.bmp", folder.Path("pictures/absolute.bmp"), "pictures/absolute.bmp"},
        {"chain.bmp", "relative.bmp", "pictures/rs.bmp"}, // a link to the first link
    };
    for (const Case& c : cases) {
        std::error_code ec;
        std::filesystem::create_symlink(c.pointsAt, folder.Path(c.link), ec);
        if (ec) {
            GTEST_SKIP() << "no symbolic link can be made here: " << ec.message();
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        WriteFileAtomically(folder.Path(c.link), "new " + c.link);
        EXPECT_TRUE(std::filesystem::is_symlink(folder.Path(c.link)));
        EXPECT_EQ(folder.Read(c.file), "new " + c.link);
    }
    EXPECT_EQ(folder.Names(),
              (std::set<std::string>{"absolute.bmp", "chain.bmp", "pictures", "relative.bmp"}));
}

TEST(WriteFileAtomically, LinksInALoopFailAndStayLinks) {
    TempFolder folder;
    std::error_code ec;
    std::filesystem::create_symlink("b", folder.Path("a"), ec);
    std::filesystem::create_symlink("a", folder.Path("b"), ec);
    if (ec) {
        GTEST_SKIP() << "no symbolic link can be made here: " << ec.message();
    }
    ExpectFileError([&] { WriteFileAtomically(folder.Path("a"), "new"); },
                    CreateError(folder.Path("a")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("a")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("b")));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a", "b"}));
}

// A save or an update killed on its way leaves its temporary file, up to a picture's size.
TEST(WriteFileAtomically, RemovesTheTemporaryFilesOfWritersThatNoLongerRun) {
    TempFolder folder;
    const std::string dead = std::to_string(testing::NoProcessId);
    const std::string abandoned[] = {".ternak.dat.tmp-" + dead + "-123456789-0",
                                     ".ternak.dat.tmp-" + dead + "-0-17"};
    const std::string kept[] = {
        ".ternak.dat.tmp-" + std::to_string(testing::ThisProcessId()) + "-123456789-0",
        ".ternak.dat.tmp-" + dead + "-123456789",
        ".ternak.dat.tmp-" + dead + "-123456789-0.bak",
        ".ternak.dat.tmp-" + dead + "-123456789-0-1",
        ".ternak.dat.tmp-" + dead + "-0123456789-0",
        ".ternak.dat.tmp--123456789-0",
        ".ternak.dat.tmp-+" + dead + "-123456789-0",
        "ternak.dat.tmp-" + dead + "-123456789-0",
        ".ternak.ini.tmp-" + dead + "-123456789-0",
        ".ternak.dat.bak.tmp-" + dead + "-123456789-0",
        "ternak.dat",
    };
    for (const std::string& name : abandoned) {
        folder.Write(name, "left by a killed save");
    }
    for (const std::string& name : kept) {
        folder.Write(name, "not to be removed");
    }
    // A folder of that name is no file a writer left.
    const std::string folderNamedLikeOne = ".ternak.dat.tmp-" + dead + "-1-1";
    std::filesystem::create_directory(folder.Path(folderNamedLikeOne));

    WriteFileAtomically(folder.Path("ternak.dat"), "new");
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert(folderNamedLikeOne);
    EXPECT_EQ(folder.Names(), expected);
    EXPECT_EQ(folder.Read("ternak.dat"), "new");
    EXPECT_EQ(folder.Read(kept[0]), "not to be removed");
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

TEST(CreateFolders, MakesEveryMissingFolderAndLeavesWhatStands) {
    TempFolder folder;
    const std::string nested = folder.Path("a/b/c/");
    CreateFolders(nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    folder.Write("a/b/c/kept", "x");
    CreateFolders(folder.Path("a/b/c"));
    CreateFolders("");
    EXPECT_EQ(folder.Read("a/b/c/kept"), "x");

    // A file in the folder's place is left to the write that follows; below it nothing can be
    // made.
    folder.Write("plain", "x");
    CreateFolders(folder.Path("plain/"));
    const std::string below = folder.Path("plain/sub/");
    ExpectFileError([&] { CreateFolders(below); }, "Could not create directory \"" + below + "\"");
    EXPECT_EQ(folder.Read("plain"), "x");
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
