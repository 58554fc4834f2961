#pragma once

#include "common/errors.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace ternak {

// Readers share the lock; a writer holds it alone from the load to its last write.
enum class LockMode { Shared, Exclusive };

// Another process held the lock for longer than the caller was willing to wait.
class LockTimeoutError : public Error {
public:
    using Error::Error;
};

// How a waiter spends the time between two attempts: asleep when empty. A window handles its
// events meanwhile, so that it does not freeze while another program holds the lock.
using LockWait = std::function<void(std::chrono::milliseconds)>;

// An advisory lock on a lock file, which every ternak program takes around its reads and writes
// of the files beside it. The system ties the lock to the open file, so a process that dies,
// however it dies, releases it; no stale lock is ever left behind.
//
// The lock file is never a symbolic link: a lock taken through one could make a file anywhere.
// Only an exclusive lock creates the lock file: a reader never writes to the folder. Where this
// user cannot open the lock file (another user's, closed to this one) or make it (a folder that
// may not be written), the user's programs lock a stand-in that only they can reach instead, in
// the user's runtime folder; a writer without either fails rather than write unlocked. A reader
// with neither holds no lock: no writer of this user's can run then, and each file is replaced
// whole, so a reader never sees half of one.
class FileLock {
public:
    // Waits up to `patience` for the lock, polling; raises LockTimeoutError when it is still held
    // by then, and FileError when the lock cannot be had, see above.
    FileLock(const std::string& path, LockMode mode, std::chrono::milliseconds patience,
             const LockWait& wait = {});
    ~FileLock();
    FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = NoHandle; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False for a reader that found nothing to lock, see above.
    bool Held() const { return handle_ != NoHandle; }

private:
    static constexpr std::intptr_t NoHandle = -1;

    enum class Attempt { Locked, Busy, Failed };

    // Opens the lock file or its stand-in, an exclusive lock creating it; NoHandle for a reader
    // when there is neither. Raises FileError for a lock that cannot be had.
    static std::intptr_t OpenLockFile(const std::string& path, LockMode mode);
    // One attempt that does not wait.
    static Attempt TryLock(std::intptr_t handle, LockMode mode);
    static void Close(std::intptr_t handle);

    std::intptr_t handle_ = NoHandle;
};

} // namespace ternak
