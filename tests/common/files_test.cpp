/*
 * Checks what callers of the file functions rely on where no special kind of file or owner is
 * involved. A write leaves the complete new content, or fails with the old file unchanged, and in
 * both cases no temporary file of its own remains. Most tests therefore end by comparing the
 * content and the folder's set of names with what is expected. Copied contents get the same
 * treatment: a head, a range of a source file and patches are combined, then made to fail by bad
 * offsets, a changed source or an error raised in the patch callback. Tests skip themselves where
 * links, permission bits or size limits are not available.
 */
#include "common/errors.h"
#include "common/file_faults.h"
#include "common/file_reader.h"
#include "common/files.h"
#include "common/temp_folder.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::FileSizeLimit;
using testing::NoPermissionBits;
using testing::PermissionsDoNotBind;

using testing::ExpectFileError;

using testing::TempFolder;
using namespace std::string_literals;

// The message quotes the path as the caller gave it, so for a link it names the link.
std::string CreateError(const std::string& path) {
    return "Unable to create file \"" + path + "\"";
}

// Follows links. If stat fails, the test is marked as failed and the zeroed struct makes the
// result 0.
mode_t PermissionBits(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST(WriteFileAtomically, CreatesOrReplacesTheWholeContentAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.Path("ternak.dat");
    // The s suffix keeps the final NUL: the string has 8 bytes, where a plain literal would end
    // after 7. The CR and LF show any translation of line ends.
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
    // An unusual mode, readable by others but not by the group, so that a new file's default mode
    // is unlikely to match it by chance.
    chmod(path.c_str(), 0604);
    WriteFileAtomically(path, "new");
    EXPECT_EQ(PermissionBits(path), mode_t{0604});
}

TEST(WriteFileAtomically, SymbolicLinkKeepsPointingAtItsFile) {
    TempFolder folder;
    const std::string target = folder.Write("target.dat", "old");
    const std::string link = folder.Path("link.dat");
    std::error_code ec;
    // The error code form does not throw, so a system that refuses links leads to a skip and not
    // to a failure.
    std::filesystem::create_symlink(target, link, ec);
    if (ec) {
        GTEST_SKIP() << "no symbolic link can be made here: " << ec.message();
    }
    WriteFileAtomically(link, "new");
    // is_symlink looks at the name itself. Moving the new file over the link's name would have
    // left a regular file here and the target with its old content.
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
    // The relative target counts from the link's folder, not from the working directory. The first
    // and last rows lead to the same file, so each read follows its own write, and the link's name
    // in the content tells the two writes apart.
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
    // Each link points at the other, so following them reaches no file. The write has to give up
    // with an error and must not replace either link.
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
    // The pattern is a dot, the file's name, ".tmp-", a process id and two numbers. A number may
    // be a plain 0.
    const std::string abandoned[] = {".ternak.dat.tmp-" + dead + "-123456789-0",
                                     ".ternak.dat.tmp-" + dead + "-0-17"};
    // Near misses, each of which must survive: a process that still runs, a number too few or too
    // many, a suffix, a leading zero, an empty or signed process id, no leading dot, and temporary
    // files of other names. The last entry is the file that gets written, so it keeps its name but
    // not its content.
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
    // The file of a running process may still be in use, so its content is checked as well as its
    // name.
    EXPECT_EQ(folder.Read(kept[0]), "not to be removed");
}

TEST(WriteFileAtomically, ShortWriteFailsAndKeepsTheOldFile) {
    if (const auto why = FileSizeLimit::Unsupported()) {
        GTEST_SKIP() << *why;
    }
    TempFolder folder;
    const std::string path = folder.Write("ternak.dat", "old content");
    {
        // The content is 65536 bytes against a limit of 1024, so the write fails partway. The
        // block ends the limit's life before the checks below.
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
    // In order: no name at all, a parent that does not exist, a folder in the file's place, and a
    // parent that is a plain file.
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
    // On POSIX, replacing a name takes write permission on the folder and none on the file. The
    // folder here is writable, so the refusal has to come from respecting the file's own mode.
    chmod(path.c_str(), 0444);
    ExpectFileError([&] { WriteFileAtomically(path, "new"); }, CreateError(path));
    EXPECT_EQ(folder.Read("ternak.dat"), "old");
    EXPECT_EQ(PermissionBits(path), mode_t{0444});
    EXPECT_EQ(folder.Names(), std::set<std::string>{"ternak.dat"});
}

// Patches as a copied content's `patch` writes them.
struct Patch {
    // Counted from the start of the new content, head included, not from the source.
    std::uint64_t offset;
    // Written one after another from the offset. These are views, so the text must outlive the
    // call; the tests use literals.
    std::vector<std::string_view> pieces;
};

std::function<void(ContentPatcher&)> Writing(std::vector<Patch> patches) {
    // The callback holds its own copy of the list, so it stays valid after Writing returns.
    // Patches are applied in list order, which lets a later one win.
    return [patches](ContentPatcher& patcher) {
        for (const Patch& patch : patches) {
            patcher.WriteAt(patch.offset, patch.pieces);
        }
    };
}

TEST(WriteFileAtomically, CopiedContentIsTheHeadAndTheSourcesBytesWithThePatchesOver) {
    TempFolder folder;
    folder.Write("source", "0123456789abcdefghij");
    struct Case {
        const char* what;
        std::string_view head;
        std::uint64_t offset, size;
        std::vector<Patch> patches;
        std::string expected;
    };
    // In the fourth case the head and source bytes 2 to 9 give "HEAD23456789". "xyz" at 3 covers
    // "D23", then "!?" at 10 covers "89" and ends exactly at byte 12, the furthest a patch may
    // reach. In the overlap case "012345" becomes "0aaaa5", then "0abaa5". Offset 20 with size 0
    // shows that a range may start at the source's very end.
    const Case cases[] = {
        {"the whole source", "", 0, 20, {}, "0123456789abcdefghij"},
        {"a head and part of the source", "HEAD", 5, 6, {}, "HEAD56789a"},
        {"nothing of the source", "HEAD", 20, 0, {}, "HEAD"},
        {"patches in pieces, over the head and at the end",
         "HEAD",
         2,
         8,
         {{3, {"x", "yz"}}, {10, {"!", "", "?"}}},
         "HEAxyz4567!?"},
        {"patches that overlap: the later wins", "", 0, 6, {{1, {"aaaa"}}, {2, {"b"}}}, "0abaa5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileReader source(folder.Path("source"));
        // From the second case on "out" already exists, so the later cases also replace an older
        // content.
        WriteFileAtomically(folder.Path("out"),
                            CopiedContent{c.head, source, c.offset, c.size, Writing(c.patches)});
        EXPECT_EQ(folder.Read("out"), c.expected);
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"out", "source"}));
    }
}

// The source is let go before the new content takes its place: Windows replaces no open file.
TEST(WriteFileAtomically, CopiedContentMayReplaceItsOwnSource) {
    TempFolder folder;
    const std::string path = folder.Write("picture", "0123456789");
    FileReader source(path);
    // The head and the bytes from offset 4 give "ab456789", and the patch turns its first byte
    // into "A".
    WriteFileAtomically(path, CopiedContent{"ab", source, 4, 6, Writing({{0, {"A"}}})});
    EXPECT_EQ(folder.Read("picture"), "Ab456789");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"picture"});
}

// Whatever stops a copied content, the old file stays and no temporary file is left.
TEST(WriteFileAtomically, FailedCopiedContentLeavesTheOldFile) {
    struct Case {
        const char* what;
        std::uint64_t size;
        std::vector<Patch> patches;
        // Null when the source is left alone. The lambdas capture nothing, which lets them convert
        // to this plain function pointer.
        void (*change)(const std::string& source); // after the source is opened
        std::string message;
    };
    // With 6 bytes of content, three bytes at 4 would end at 7, and a patch at 7 is refused
    // although its piece is empty. The source holds 10 bytes, so a copy of 30 runs out.
    const Case cases[] = {
        {"a patch beyond the end",
         6,
         {{4, {"abc"}}},
         nullptr,
         "A patch reaches beyond the end of the file's content"},
        {"a patch that starts beyond the end",
         6,
         {{7, {""}}},
         nullptr,
         "A patch reaches beyond the end of the file's content"},
        {"a source shorter than the copy", 30, {}, nullptr, "\"SOURCE\" changed while it was read"},
        {"a source cut short once open",
         10,
         {},
         [](const std::string& source) { std::filesystem::resize_file(source, 3); },
         "\"SOURCE\" changed while it was read"},
        {"a source written again once open",
         10,
         {},
         [](const std::string& source) {
             // Moves the modification time alone: the length and the bytes stay, so the change can
             // be noticed by the time only. Setting it explicitly avoids depending on how finely
             // the file system keeps time.
             std::filesystem::last_write_time(source, std::filesystem::last_write_time(source) +
                                                          std::chrono::seconds(5));
         },
         "\"SOURCE\" changed while it was read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string sourcePath = folder.Write("source", "0123456789");
        const std::string path = folder.Write("out", "old");
        FileReader source(sourcePath);
        if (c.change) {
            c.change(sourcePath);
        }
        std::string message = c.message;
        // The folder's name is random, so the table holds the six letters SOURCE and the real path
        // is put in their place here.
        if (const auto at = message.find("SOURCE"); at != std::string::npos) {
            message.replace(at, 6, sourcePath);
        }
        try {
            WriteFileAtomically(path, CopiedContent{"", source, 0, c.size, Writing(c.patches)});
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), message);
        }
        EXPECT_EQ(folder.Read("out"), "old");
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"out", "source"}));
    }
}

TEST(WriteFileAtomically, WhatAPatchRaisesEndsTheWriteAndTheOldFileStays) {
    TempFolder folder;
    FileReader source(folder.Write("source", "0123456789"));
    const std::string path = folder.Write("out", "old");
    // An error that has nothing to do with writing files, so finding its id afterwards shows that
    // it came through the write unchanged.
    const auto failing = [](ContentPatcher&) { throw Error(MessageId::UnknownPictureFormat); };
    try {
        WriteFileAtomically(path, CopiedContent{"", source, 0, 10, failing});
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Said().id, MessageId::UnknownPictureFormat);
    }
    EXPECT_EQ(folder.Read("out"), "old");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"out", "source"}));
}

TEST(CreateFolders, MakesEveryMissingFolderAndLeavesWhatStands) {
    TempFolder folder;
    const std::string nested = folder.Path("a/b/c/");
    CreateFolders(nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    folder.Write("a/b/c/kept", "x");
    // Covers a path without the closing slash and folders that already exist; the empty path on
    // the next line must be accepted without an error too.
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
    // Holds CR LF, a lone CR, a NUL and a byte above 127, so text conversion or stopping at the
    // NUL would show. An empty file gives an empty string, not an error.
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
