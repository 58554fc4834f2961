/*
 * Checks FileLock within one process, where separate objects on the same path compete as separate
 * programs would. The tests cover which modes exclude each other, waiting and timing out, who
 * creates the lock file, and moving a lock. The fixture gives each test its own empty folder, so
 * no lock file exists until a test makes one.
 */
#include "common/file_lock.h"
#include "common/temp_folder.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using namespace std::chrono_literals;

class FileLockTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    const std::string path = folder.Path("ternak.lock");
};

// Two openings of the lock file exclude each other as two processes do.
TEST_F(FileLockTest, AnExclusiveLockExcludesEveryOtherAndSharedOnesOnlyIt) {
    struct Case {
        LockMode held;
        LockMode wanted;
        bool granted;
    };
    const Case cases[] = {
        {LockMode::Shared, LockMode::Shared, true},
        {LockMode::Shared, LockMode::Exclusive, false},
        {LockMode::Exclusive, LockMode::Shared, false},
        {LockMode::Exclusive, LockMode::Exclusive, false},
    };
    // A shared lock does not create the file and holds nothing without it, so the first case,
    // which starts with a shared lock, would fail its Held() check. The temporary lets go at the
    // end of this statement.
    FileLock(path, LockMode::Exclusive, 0ms); // makes the lock file
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "held " << static_cast<int>(c.held) << ", wanted "
                                          << static_cast<int>(c.wanted));
        const FileLock held(path, c.held, 0ms);
        ASSERT_TRUE(held.Held());
        if (c.granted) {
            EXPECT_TRUE(FileLock(path, c.wanted, 0ms).Held());
        } else {
            EXPECT_THROW(FileLock(path, c.wanted, 20ms), LockTimeoutError);
        }
    }
    // Each lock above ended with its object: nothing is held any more.
    EXPECT_TRUE(FileLock(path, LockMode::Exclusive, 0ms).Held());
}

TEST_F(FileLockTest, AWaiterGetsTheLockOnceTheHolderLetsGo) {
    // The optional lets the other thread end the lock at a chosen moment by destroying it.
    std::optional<FileLock> held(std::in_place, path, LockMode::Exclusive, 0ms);
    std::atomic<bool> released = false;
    std::thread holder([&] {
        std::this_thread::sleep_for(100ms);
        // Set before the lock is let go: if the waiter gets the lock, the flag must already be
        // true. In the other order the check below could fail by chance.
        released = true;
        held.reset();
    });
    // The 30 seconds are only an upper bound; the holder lets go after about 100 ms.
    const FileLock waiter(path, LockMode::Exclusive, 30s);
    EXPECT_TRUE(released);
    EXPECT_TRUE(waiter.Held());
    holder.join();
}

TEST_F(FileLockTest, TheTimeoutNamesTheLockFile) {
    const FileLock held(path, LockMode::Exclusive, 0ms);
    try {
        FileLock(path, LockMode::Shared, 10ms);
        FAIL() << "no timeout";
    } catch (const LockTimeoutError& error) {
        EXPECT_EQ(error.what(), "The files beside \"" + path +
                                    "\" are in use by another ternak program; try again later");
    }
}

// A reader never writes to the folder: without a lock file there is no writer to wait for.
TEST_F(FileLockTest, OnlyAnExclusiveLockMakesTheLockFile) {
    const FileLock reader(path, LockMode::Shared, 0ms);
    EXPECT_FALSE(reader.Held());
    EXPECT_TRUE(folder.Names().empty());

    const FileLock writer(path, LockMode::Exclusive, 0ms);
    EXPECT_TRUE(writer.Held());
    EXPECT_EQ(folder.Names(), std::set<std::string>{"ternak.lock"});
}

// A writer never goes on unlocked.
TEST_F(FileLockTest, ALockFileThatCannotBeMadeFailsAWriter) {
    // The parent folder does not exist, so the file cannot be created. A writer gets an error,
    // while a reader treats it like any absent lock file and holds nothing.
    EXPECT_THROW(FileLock(folder.Path("missing/ternak.lock"), LockMode::Exclusive, 0ms), FileError);
    EXPECT_FALSE(FileLock(folder.Path("missing/ternak.lock"), LockMode::Shared, 0ms).Held());
}

TEST_F(FileLockTest, AWaiterSpendsItsWaitAsItIsTold) {
    const FileLock held(path, LockMode::Exclusive, 0ms);
    std::chrono::milliseconds waited{0};
    // Stands in for the lock's own sleeping: it adds up the naps asked for and really sleeps them,
    // so the sum can be compared with the 100 ms timeout.
    const LockWait wait = [&](std::chrono::milliseconds nap) {
        waited += nap;
        std::this_thread::sleep_for(nap);
    };
    EXPECT_THROW(FileLock(path, LockMode::Shared, 100ms, wait), LockTimeoutError);
    EXPECT_GE(waited, 100ms);
}

TEST_F(FileLockTest, AFolderWhereTheLockFileShouldBeIsAnError) {
    std::filesystem::create_directory(path);
    EXPECT_THROW(FileLock(path, LockMode::Exclusive, 0ms), FileError);
    EXPECT_THROW(FileLock(path, LockMode::Shared, 0ms), FileError);
}

TEST_F(FileLockTest, AMovedLockKeepsHoldingIt) {
    FileLock first(path, LockMode::Exclusive, 0ms);
    FileLock moved = std::move(first);
    // The source of a move holds nothing, while the file stays locked through the new object, as
    // the refused shared lock shows.
    EXPECT_FALSE(first.Held()); // NOLINT(bugprone-use-after-move): the state after a move
    EXPECT_THROW(FileLock(path, LockMode::Shared, 0ms), LockTimeoutError);
    // Move assignment into the emptied object must carry the lock back without a release on the
    // way out.
    first = std::move(moved);
    EXPECT_THROW(FileLock(path, LockMode::Shared, 0ms), LockTimeoutError);
}

} // namespace
} // namespace ternak
