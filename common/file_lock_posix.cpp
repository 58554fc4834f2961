#include "common/file_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ternak {
namespace {

// Never waits on a FIFO or a device that sits where the lock file should be, and never follows a
// link there.
int OpenNoWait(const std::string& path, int flags) {
    int fd = -1;
    do {
        fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The user's runtime folder: $XDG_RUNTIME_DIR, else the one the system makes for each user's
// sessions, which cron jobs are not told of. Only a folder that the user alone may write counts.
std::optional<std::string> RuntimeFolder() {
    const char* named = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = named != nullptr && named[0] == '/'
                                   ? std::string(named)
                                   : "/run/user/" + std::to_string(geteuid());
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return std::nullopt;
    }
    return folder;
}

// Where this user's programs lock the folder of `lockPath` when its own lock file is out of their
// reach: a file in the user's runtime folder named after the folder's identity, which every
// spelling of its path shares.
std::optional<std::string> StandInLockPath(const std::string& lockPath) {
    const std::filesystem::path lockFile(lockPath);
    const std::filesystem::path folder =
        lockFile.has_parent_path() ? lockFile.parent_path() : std::filesystem::path(".");
    struct stat status {};
    const std::optional<std::string> runtime = RuntimeFolder();
    if (!runtime || stat(folder.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return *runtime + "/ternak-" + std::to_string(status.st_dev) + "-" +
           std::to_string(status.st_ino) + ".lock";
}

int OpenStandIn(const std::string& lockPath, LockMode mode) {
    const std::optional<std::string> standIn = StandInLockPath(lockPath);
    if (!standIn) {
        return -1;
    }
    // A reader only joins writers that are there: it makes nothing.
    const int fd = OpenNoWait(*standIn, mode == LockMode::Exclusive ? O_RDWR | O_CREAT : O_RDONLY);
    if (fd >= 0) {
        fchmod(fd, 0600);
    }
    return fd;
}

} // namespace

std::intptr_t FileLock::OpenLockFile(const std::string& path, LockMode mode) {
    const FileError unlockable(MessageId::CannotLockFile, {path});
    int fd = mode == LockMode::Exclusive ? OpenNoWait(path, O_RDWR | O_CREAT) : -1;
    if (fd < 0 && errno != ELOOP) {
        // flock needs no write access: a lock file that another user made still serves.
        fd = OpenNoWait(path, O_RDONLY);
    }
    if (fd < 0 && errno == ELOOP) {
        throw unlockable;
    }
    if (fd < 0) {
        fd = OpenStandIn(path, mode);
    }
    if (fd < 0) {
        if (mode == LockMode::Shared) {
            return NoHandle;
        }
        throw unlockable;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        throw unlockable;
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
