#include "common/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ternak {
namespace {

// Never waits on a FIFO or a device that sits where the lock file should be.
int OpenNoWait(const std::string& path, int flags) {
    int fd = -1;
    do {
        fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

std::intptr_t FileLock::OpenLockFile(const std::string& path, LockMode mode) {
    int fd = mode == LockMode::Exclusive ? OpenNoWait(path, O_RDWR | O_CREAT) : -1;
    if (fd < 0) {
        // flock needs no write access: a lock file that another user made still serves.
        fd = OpenNoWait(path, O_RDONLY);
    }
    if (fd < 0) {
        return NoHandle;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        throw FileError("Unable to lock file " + Quoted(path));
    }
    return fd;
}

FileLock::Attempt FileLock::TryLock(std::intptr_t handle, LockMode mode) {
    const int operation = (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    while (flock(static_cast<int>(handle), operation) != 0) {
        if (errno == EWOULDBLOCK) {
            return Attempt::Busy;
        }
        if (errno != EINTR) {
            return Attempt::Failed;
        }
    }
    return Attempt::Locked;
}

void FileLock::Close(std::intptr_t handle) {
    close(static_cast<int>(handle));
}

} // namespace ternak
