#include "common/file_lock.h"
#include "common/temp_folder.h"

#include <csignal>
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

} // namespace
} // namespace ternak
