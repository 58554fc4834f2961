#include "common/file_lock.h"
#include "common/files.h"

#include <windows.h>

namespace ternak {

std::intptr_t FileLock::OpenLockFile(const std::string& path, LockMode mode) {
    // Reading is enough to lock; the file is shared, as the lock is the byte range below.
    const HANDLE file = CreateFileW(FsPath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    mode == LockMode::Exclusive ? OPEN_ALWAYS : OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Windows offers no stand-in of the user's own: a writer fails rather than write unlocked.
        const DWORD attributes = GetFileAttributesW(FsPath(path).c_str());
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folder || mode == LockMode::Exclusive) {
            throw FileError(MessageId::CannotLockFile, {path});
        }
        return NoHandle;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        throw FileError(MessageId::CannotLockFile, {path});
    }
    return reinterpret_cast<std::intptr_t>(file);
}

FileLock::Attempt FileLock::TryLock(std::intptr_t handle, LockMode mode) {
    DWORD flags = LOCKFILE_FAIL_IMMEDIATELY;
    if (mode == LockMode::Exclusive) {
        flags |= LOCKFILE_EXCLUSIVE_LOCK;
    }
    OVERLAPPED start{};
    if (LockFileEx(reinterpret_cast<HANDLE>(handle), flags, 0, 1, 0, &start)) {
        return Attempt::Locked;
    }
    return GetLastError() == ERROR_LOCK_VIOLATION ? Attempt::Busy : Attempt::Failed;
}

void FileLock::Close(std::intptr_t handle) {
    // Closing the file releases its locks.
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

} // namespace ternak
