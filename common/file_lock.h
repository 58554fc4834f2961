#pragma once

#include "common/errors.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace ternak {

// Readers share the lock; a writer holds it alone from the load to its last write.
enum class LockMode { Shared, Exclusive };

// Another process held the lock for longer than the caller was willing to wait.
class LockTimeoutError : public Error {
public:
    using Error::Error;
};

// An advisory lock on a lock file, which every ternak program takes around its reads and writes
// of the files beside it. The system ties the lock to the open file, so a process that dies,
// however it dies, releases it; no stale lock is ever left behind.
//
// Only an exclusive lock creates the lock file: a reader never writes to the folder. Where there
// is no lock file to open (no writer has been there yet, or the folder is not the user's to
// write) no lock is held: there is then no writer of this user's to race with, and each file is
// replaced whole, so a reader never sees half of one.
class FileLock {
public:
    // Waits up to `patience` for the lock, polling; raises LockTimeoutError when it is still held
    // by then, and FileError when the lock file is there but cannot be locked.
    FileLock(const std::string& path, LockMode mode, std::chrono::milliseconds patience);
    ~FileLock();
    FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = NoHandle; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False where no lock file could be had, see above.
    bool Held() const { return handle_ != NoHandle; }

private:
    static constexpr std::intptr_t NoHandle = -1;

    enum class Attempt { Locked, Busy, Failed };

    // Opens the lock file, an exclusive lock creating it; NoHandle when there is none to open.
    // Raises FileError for something that is no regular file.
    static std::intptr_t OpenLockFile(const std::string& path, LockMode mode);
    // One attempt that does not wait.
    static Attempt TryLock(std::intptr_t handle, LockMode mode);
    static void Close(std::intptr_t handle);

    std::intptr_t handle_ = NoHandle;
};

} // namespace ternak
