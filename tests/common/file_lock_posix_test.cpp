#include "common/file_faults.h"
#include "common/file_lock.h"
#include "common/temp_folder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using namespace std::chrono_literals;

// However its holder ends, even killed, the lock ends with it.
TEST(FileLockPosixTest, AKilledHolderLeavesNoLockBehind) {
    testing::TempFolder folder;
    const std::string path = folder.Path("ternak.lock");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const FileLock held(path, LockMode::Exclusive, 0ms);
        const char byte = held.Held() ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    EXPECT_THROW(FileLock(path, LockMode::Shared, 0ms), LockTimeoutError);

    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(FileLock(path, LockMode::Exclusive, 0ms).Held());
    close(ready[0]);
    close(ready[1]);
}

// A FIFO where the lock file should be is never waited on.
TEST(FileLockPosixTest, AFifoAsTheLockFileIsAnErrorNotAHang) {
    testing::TempFolder folder;
    const std::string path = folder.Path("ternak.lock");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_THROW(FileLock(path, LockMode::Exclusive, 0ms), FileError);
    EXPECT_THROW(FileLock(path, LockMode::Shared, 0ms), FileError);
}

// A lock taken through a link could make or lock a file anywhere: root's above all.
TEST(FileLockPosixTest, ALinkAsTheLockFileIsRefusedAndItsTargetLeftAlone) {
    for (const bool targetExists : {false, true}) {
        SCOPED_TRACE(targetExists ? "a link to a file" : "a dangling link");
        testing::TempFolder elsewhere;
        if (targetExists) {
            elsewhere.Write("nologin", "");
        }
        testing::TempFolder folder;
        const std::string path = folder.Path("ternak.lock");
        std::filesystem::create_symlink(elsewhere.Path("nologin"), path);
        for (const LockMode mode : {LockMode::Exclusive, LockMode::Shared}) {
            testing::ExpectFileError([&] { FileLock(path, mode, 0ms); },
                                     "Unable to lock file \"" + path + "\"");
        }
        EXPECT_EQ(std::filesystem::exists(elsewhere.Path("nologin")), targetExists);
        EXPECT_TRUE(std::filesystem::is_symlink(path));
    }
}

// Sets XDG_RUNTIME_DIR for as long as it lives.
class RuntimeFolderVariable {
public:
    explicit RuntimeFolderVariable(const std::string& folder) {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
            old_ = old;
        }
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    ~RuntimeFolderVariable() {
        if (old_) {
            setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
    }
    RuntimeFolderVariable(const RuntimeFolderVariable&) = delete;
    RuntimeFolderVariable& operator=(const RuntimeFolderVariable&) = delete;

private:
    std::optional<std::string> old_;
};

// Folders where the user cannot have the lock file: one the user may not write, without a lock
// file, and one whose lock file is another's, closed to this user (left by root with umask 077).
class LockOutOfReachPermissionTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (const auto why = testing::PermissionsDoNotBind()) {
            GTEST_SKIP() << *why;
        }
        if (GetParam()) {
            folder_.Write("ternak.lock", "");
            ASSERT_EQ(chmod(path_.c_str(), 0), 0);
        } else {
            ASSERT_EQ(chmod(folder_.Path("").c_str(), 0500), 0);
        }
    }
    void TearDown() override { chmod(folder_.Path("").c_str(), 0700); }

    testing::TempFolder folder_;
    const std::string path_ = folder_.Path("ternak.lock");
};

// The user's writers and readers of the folder still exclude each other, through a stand-in in
// the user's runtime folder.
TEST_P(LockOutOfReachPermissionTest, TheUsersProgramsLockAStandInTheyShare) {
    testing::TempFolder runtime;
    ASSERT_EQ(chmod(runtime.Path("").c_str(), 0700), 0);
    const RuntimeFolderVariable variable(runtime.Path(""));
    {
        const FileLock writer(path_, LockMode::Exclusive, 0ms);
        EXPECT_TRUE(writer.Held());
        EXPECT_THROW(FileLock(path_, LockMode::Exclusive, 20ms), LockTimeoutError);
        EXPECT_THROW(FileLock(path_, LockMode::Shared, 20ms), LockTimeoutError);
    }
    const FileLock reader(path_, LockMode::Shared, 0ms);
    EXPECT_TRUE(reader.Held());
    EXPECT_THROW(FileLock(path_, LockMode::Exclusive, 20ms), LockTimeoutError);
    EXPECT_EQ(runtime.Names().size(), 1U);
}

// Without a runtime folder of the user's alone a writer fails: it never writes unlocked.
TEST_P(LockOutOfReachPermissionTest, WithoutAStandInAWriterFailsAndAReaderHoldsNothing) {
    testing::TempFolder runtime;
    ASSERT_EQ(chmod(runtime.Path("").c_str(), 0777), 0); // others could plant a lock there
    const RuntimeFolderVariable variable(runtime.Path(""));
    testing::ExpectFileError([&] { FileLock(path_, LockMode::Exclusive, 0ms); },
                             "Unable to lock file \"" + path_ + "\"");
    EXPECT_FALSE(FileLock(path_, LockMode::Shared, 0ms).Held());
    EXPECT_TRUE(runtime.Names().empty());
}

INSTANTIATE_TEST_SUITE_P(FileLock, LockOutOfReachPermissionTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "LockFileClosedToTheUser"
                                               : "FolderThatMayNotBeWritten";
                         });

} // namespace
} // namespace ternak
