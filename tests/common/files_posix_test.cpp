/*
 * Checks the file functions against things found on POSIX systems: FIFOs, sockets, device nodes,
 * owners, mode bits and hard links. Each test builds its scene in temporary folders, calls
 * WriteFileAtomically, ReadWholeFile or CreateFolders, then inspects the disk with stat, by
 * reading back or by listing names, so that a stray temporary file shows as well as a wrong
 * content. Tests that hand files to another user skip themselves unless run as root, and those
 * that rely on a folder's write permission skip where permissions do not bind.
 */
#include "common/file_faults.h"
#include "common/file_reader.h"
#include "common/files.h"
#include "common/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::ExpectFileError;
using testing::TempFolder;

// What a user may find at the path of a file: anything but a regular file.
class SpecialFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkfifo(folder_.Path("fifo").c_str(), 0600), 0);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string socketPath = folder_.Path("socket");
        // The strict comparison leaves at least one byte of sun_path unused; the zeroed address
        // makes it the terminator, since copy() adds none.
        ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
        socketPath.copy(address.sun_path, socketPath.size());
        // Binding is what creates the socket's name in the folder. The name stays after the
        // descriptor is closed.
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        close(fd);
        // The target is relative, so it is resolved from the link's own folder.
        std::filesystem::create_symlink("fifo", folder_.Path("link-to-fifo"));
        // A private copy of /dev/null: as root, replacing it is possible and must not happen.
        hasDevice_ = mknod(folder_.Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        // Making a device node takes privilege, so a failure here drops these two files from the
        // tests instead of failing them.
        if (hasDevice_) {
            std::filesystem::create_symlink("null", folder_.Path("link-to-null"));
        }
    }

    // Must list exactly what SetUp made, three names or five with the device, because the write
    // test compares this count with the folder's.
    std::vector<std::string> Names() const {
        std::vector<std::string> names = {"fifo", "socket", "link-to-fifo"};
        if (hasDevice_) {
            names.insert(names.end(), {"null", "link-to-null"});
        }
        return names;
    }

    // The kind of each file, the links' own and their targets'.
    std::string Kinds() const {
        std::string kinds;
        for (const std::string& name : Names()) {
            struct stat own {};
            struct stat target {};
            // lstat describes a link itself and stat what it leads to, so Kinds notices both a
            // link turned into a regular file and a replaced target. The structs start zeroed: a
            // file that has vanished gives zeros, which differ from the earlier string too.
            lstat(folder_.Path(name).c_str(), &own);
            stat(folder_.Path(name).c_str(), &target);
            kinds += name + ':' + std::to_string(own.st_mode & S_IFMT) + '/' +
                     std::to_string(target.st_mode & S_IFMT) + '/' +
                     std::to_string(target.st_rdev) + ' ';
        }
        return kinds;
    }

    TempFolder folder_;
    bool hasDevice_ = false;
};

TEST_F(SpecialFiles, AreReadAsNoFileWithoutWaitingForAWriter) {
    for (const std::string& name : Names()) {
        SCOPED_TRACE(name);
        // Without a writer, opening the FIFO the ordinary way waits for ever: let a regression
        // end the test program rather than hang it.
        alarm(60);
        ExpectFileError([&] { ReadWholeFile(folder_.Path(name)); },
                        "Unable to open file \"" + folder_.Path(name) + "\"");
        // Cancels the pending alarm, so that the next name starts with a full minute of its own.
        alarm(0);
    }
    // The system's own device may be read by ordinary users, so the refusal has to come from its
    // kind. This also covers a device when no private node could be made.
    ExpectFileError([] { ReadWholeFile("/dev/null"); }, "Unable to open file \"/dev/null\"");
}

TEST_F(SpecialFiles, AreNeverReplacedByAWrite) {
    if (!hasDevice_) {
        std::cout << "no device node without root: FIFO, socket and link only\n";
    }
    const std::string before = Kinds();
    for (const std::string& name : Names()) {
        SCOPED_TRACE(name);
        ExpectFileError([&] { WriteFileAtomically(folder_.Path(name), "new"); },
                        "Unable to create file \"" + folder_.Path(name) + "\"");
    }
    EXPECT_EQ(Kinds(), before);
    // Kinds looks at the expected names alone; an extra file shows in the count.
    EXPECT_EQ(folder_.Names().size(), Names().size()) << "a temporary file was left";
}

TEST(WriteFileAtomically, RootKeepsTheOwnerAndGroupOfTheFileItRewrites) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    constexpr uid_t Nobody = 65534;
    TempFolder folder;
    const std::string path = folder.Write("ternak.dat", "old");
    ASSERT_EQ(chown(path.c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // A file that root creates would belong to root, so the owner, the group and the mode must all
    // be carried over from the old one.
    WriteFileAtomically(path, "new");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, Nobody);
    EXPECT_EQ(info.st_gid, Nobody);
    // The mask drops the file type from st_mode and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, mode_t{0640});
    EXPECT_EQ(folder.Read("ternak.dat"), "new");
}

TEST(WriteFileAtomically, RootGivesAFileItMakesInAnotherUsersFolderToThatUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    constexpr uid_t Nobody = 65534;
    TempFolder folder;
    ASSERT_EQ(chown(folder.Path("").c_str(), Nobody, Nobody), 0);
    // Root makes this folder, so it stays root's although its parent is Nobody's. The file in it
    // must stay root's as well: the folder directly around a new file decides its owner, not one
    // further up.
    std::filesystem::create_directory(folder.Path("root's"));
    for (const std::string name : {"ternak.dat", "root's/ternak.dat"}) {
        WriteFileAtomically(folder.Path(name), "new");
    }
    struct stat info {};
    ASSERT_EQ(stat(folder.Path("ternak.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, Nobody);
    EXPECT_EQ(info.st_gid, Nobody);
    ASSERT_EQ(stat(folder.Path("root's/ternak.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, uid_t{0});
}

// A user owns a folder and root writes in it (cron, sudo): a link that user planted there must not
// aim root's write at a file of root's, existing or not.
TEST(WriteFileAtomically, RootWritesThroughALinkOnlyWhereNoOtherUserCouldHavePlantedIt) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder and a link to another user";
    }
    constexpr uid_t Nobody = 65534;
    struct Case {
        const char* what;
        uid_t folderOwner;
        mode_t folderMode;
        uid_t linkOwner;
        bool followed;
    };
    // A link of another user is refused if its folder belongs to another user or may be written by
    // all, with or without the sticky bit. Root's own link is followed even in Nobody's folder,
    // and Nobody's link is followed in a 0755 folder of root's, where Nobody cannot make one.
    const Case cases[] = {
        {"another user's link in their folder", Nobody, 0755, Nobody, false},
        {"another user's link in root's folder that all may write", 0, 0777, Nobody, false},
        {"another user's link in root's sticky folder", 0, 01777, Nobody, false},
        {"root's link in another user's folder", Nobody, 0755, 0, true},
        {"another user's link in a folder of root's alone", 0, 0755, Nobody, true},
    };
    for (const Case& c : cases) {
        for (const bool targetExists : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.what << (targetExists ? "" : ", dangling"));
            TempFolder rootOnly;
            const std::string target = rootOnly.Path("secret");
            if (targetExists) {
                rootOnly.Write("secret", "root's");
                ASSERT_EQ(chmod(target.c_str(), 0600), 0);
            }
            TempFolder folder;
            const std::string link = folder.Path("ternak.dat");
            std::filesystem::create_symlink(target, link);
            // lchown changes the link itself; chown would follow it to the target, and fail when
            // the link dangles.
            ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
            ASSERT_EQ(chown(folder.Path("").c_str(), c.folderOwner, c.folderOwner), 0);
            ASSERT_EQ(chmod(folder.Path("").c_str(), c.folderMode), 0);

            if (c.followed) {
                WriteFileAtomically(link, "events");
                EXPECT_EQ(rootOnly.Read("secret"), "events");
            } else {
                ExpectFileError([&] { WriteFileAtomically(link, "events"); },
                                "Unable to create file \"" + link + "\": the link \"" + link +
                                    "\" belongs to another user");
                // A refused write must not create the target of a dangling link either.
                EXPECT_EQ(std::filesystem::exists(target), targetExists);
                if (targetExists) {
                    EXPECT_EQ(rootOnly.Read("secret"), "root's");
                }
                EXPECT_EQ(folder.Names(), std::set<std::string>{"ternak.dat"});
            }
        }
    }
}

TEST(WriteFileAtomicallyPermissionTest,
     WritableFileInAFolderThatMayNotBeWrittenIsRewrittenInPlace) {
    if (const auto why = testing::PermissionsDoNotBind()) {
        GTEST_SKIP() << *why;
    }
    TempFolder folder;
    const std::string path = folder.Write("ternak.dat", "the old content");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // Without write permission on the folder no temporary file can be made in it and no name
    // replaced, while the file itself can still be opened for writing. That leaves rewriting in
    // place.
    ASSERT_EQ(chmod(folder.Path("").c_str(), 0555), 0);
    // Shorter and longer than what the file holds.
    for (const std::string content : {"new", "a new content, longer than the old one"}) {
        // The shorter content must also cut the file: "new" written over "the old content" without
        // that would read "new old content".
        WriteFileAtomically(path, content);
        EXPECT_EQ(folder.Read("ternak.dat"), content);
    }
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // The same inode shows that the file was rewritten and not replaced by another.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"ternak.dat"});
    // TempFolder's destructor cannot remove the file while the folder is read-only, and it ignores
    // the error.
    chmod(folder.Path("").c_str(), 0755);
}

// Rewritten in place, a copied content may come from the file it replaces.
TEST(WriteFileAtomicallyPermissionTest, CopiedContentIsRewrittenInPlaceFromItsOwnFile) {
    if (const auto why = testing::PermissionsDoNotBind()) {
        GTEST_SKIP() << *why;
    }
    TempFolder folder;
    const std::string path = folder.Write("picture", "0123456789");
    ASSERT_EQ(chmod(folder.Path("").c_str(), 0555), 0);
    {
        FileReader source(path);
        const auto patch = [](ContentPatcher& patcher) {
            const std::string_view bytes = "X";
            patcher.WriteAt(1, std::span(&bytes, 1));
        };
        // The head "ab" and the six bytes from offset 4 give "ab456789"; the patch at 1 makes it
        // "aX456789". Bytes land two places before where they are read in the same file, so none
        // may be overwritten before it has been copied.
        WriteFileAtomically(path, CopiedContent{"ab", source, 4, 6, patch});
    }
    EXPECT_EQ(folder.Read("picture"), "aX456789");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"picture"});
    chmod(folder.Path("").c_str(), 0755);
}

// The new file takes the old one's place in one step; the old one then goes, and only from this
// name: another name of the old file keeps its content, and nothing of it stays beside the new one.
TEST(WriteFileAtomically, ReplacingLeavesNoOldCopyBesideTheFileAndOtherNamesKeepTheOldContent) {
    TempFolder folder;
    const std::string path = folder.Path("ternak.dat");
    WriteFileAtomically(path, "old");
    // Both names now share one inode. Rewriting in place would change the content under both;
    // replacing the file changes what one name leads to.
    ASSERT_EQ(link(path.c_str(), folder.Path("other-name").c_str()), 0);
    for (const auto* content : {"new", "newer", "newest"}) {
        for (const auto durability : {Durability::Durable, Durability::ReplaceOnly}) {
            const std::string_view piece = content;
            WriteFileAtomically(path, std::span(&piece, 1), durability);
            EXPECT_EQ(ReadWholeFile(path), content);
        }
    }
    EXPECT_EQ(ReadWholeFile(folder.Path("other-name")), "old");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path(""))) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives the names in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"other-name", "ternak.dat"}));
}

TEST(CreateFolders, NewFoldersAreOpenToTheirOwnerAloneAndOldOnesKeepTheirMode) {
    TempFolder folder;
    const std::string base = folder.Path("");
    // A mode unlike the 0700 expected of new folders, so that a change to the existing one shows.
    ASSERT_EQ(chmod(base.c_str(), 0751), 0);
    CreateFolders(folder.Path("config/ternak/"));
    for (const std::string& path : {folder.Path("config"), folder.Path("config/ternak")}) {
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode_t{0700}) << path;
    }
    struct stat info {};
    ASSERT_EQ(stat(base.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t{0751});
}

} // namespace
} // namespace ternak
