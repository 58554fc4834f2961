#include "common/file_lock.h"

#include <algorithm>
#include <string>
#include <thread>

namespace ternak {
namespace {

// The folder the lock file guards, as its path spells it, the last separator included.
std::string FolderOf(const std::string& lockPath) {
    const std::size_t separator = lockPath.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : lockPath.substr(0, separator + 1);
}

} // namespace

FileLock::FileLock(const std::string& path, LockMode mode, std::chrono::milliseconds patience,
                   const LockWait& wait) {
    const std::intptr_t handle = OpenLockFile(path, mode);
    if (handle == NoHandle) {
        return;
    }
    // Short naps first, as a writer usually holds the lock for a few milliseconds; longer ones
    // later, so that many waiters do not keep the processors busy.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::chrono::milliseconds nap{1};
    for (Attempt attempt = TryLock(handle, mode); attempt != Attempt::Locked;
         attempt = TryLock(handle, mode)) {
        if (attempt == Attempt::Failed) {
            Close(handle);
            throw FileError(MessageId::CannotLockFile, {path});
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            Close(handle);
            throw LockTimeoutError(MessageId::FilesInUse, {path, FolderOf(path)});
        }
        if (wait) {
            wait(nap);
        } else {
            std::this_thread::sleep_for(nap);
        }
        nap = std::min(nap * 2, std::chrono::milliseconds{50});
    }
    handle_ = handle;
}

FileLock::~FileLock() {
    if (handle_ != NoHandle) {
        Close(handle_);
    }
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (handle_ != NoHandle) {
            Close(handle_);
        }
        handle_ = other.handle_;
        other.handle_ = NoHandle;
    }
    return *this;
}

} // namespace ternak
