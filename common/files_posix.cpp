#include "common/errors.h"
#include "common/files.h"
#include "common/sibling_temp.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <numeric>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace ternak {
namespace {

namespace fs = std::filesystem;

// Opens a new, uniquely named file beside target; -1 when the folder does not allow it.
int CreateSiblingTemp(const fs::path& target, fs::path& tempPath) {
    const auto moment = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = NextSiblingTempPath(target, getpid(), moment);
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Writes the pieces in order, many to a system call: a picture comes as thousands of rows.
bool WriteAll(int fd, std::span<const std::string_view> pieces) {
    std::vector<iovec> batch;
    std::size_t next = 0;
    while (next < pieces.size() || !batch.empty()) {
        while (batch.size() < IOV_MAX && next < pieces.size()) {
            const std::string_view piece = pieces[next++];
            if (!piece.empty()) {
                batch.push_back({const_cast<char*>(piece.data()), piece.size()});
            }
        }
        if (batch.empty()) {
            break;
        }
        const ssize_t written = writev(fd, batch.data(), static_cast<int>(batch.size()));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        // Drop what went out; a short write leaves part of a piece for the next call.
        auto left = static_cast<std::size_t>(written);
        std::size_t done = 0;
        while (done < batch.size() && left >= batch[done].iov_len) {
            left -= batch[done++].iov_len;
        }
        batch.erase(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(done));
        if (left > 0) {
            batch.front().iov_base = static_cast<char*>(batch.front().iov_base) + left;
            batch.front().iov_len -= left;
        }
    }
    return true;
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

void SyncFolder(const fs::path& file) {
    const int fd = open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Gives the new file the old one's owner and group, which a run as root would otherwise take
// from the user. False when the owner would change: only root may give a file away.
bool TakeOverOwner(int fd, const struct stat& old) {
    struct stat made {};
    if (fstat(fd, &made) != 0) {
        return false;
    }
    if (made.st_uid == old.st_uid && made.st_gid == old.st_gid) {
        return true;
    }
    // A group this user is not in stays out of reach; with the owner kept, the file stays theirs.
    return fchown(fd, old.st_uid, old.st_gid) == 0 || made.st_uid == old.st_uid;
}

// A file that root makes in another user's folder goes to that user, who could not replace it
// otherwise.
void GiveToFolderOwner(int fd, const fs::path& target) {
    struct stat folder {};
    if (geteuid() == 0 && stat(FolderOf(target).c_str(), &folder) == 0 && folder.st_uid != 0) {
        // Without it the file is root's, as it would be anyway.
        [[maybe_unused]] const int given = fchown(fd, folder.st_uid, folder.st_gid);
    }
}

// False when the file cannot grow to `size` bytes: the disk, the quota or the size limit is full.
// A file system that cannot say leaves it to the writes.
bool HasRoom(int fd, off_t size) {
    const int error = size > 0 ? posix_fallocate(fd, 0, size) : 0;
    return error != ENOSPC && error != EDQUOT && error != EFBIG;
}

// The file rewritten through itself, for when it cannot be replaced. The room is taken first, so
// that a full disk leaves the old content; a crash on the way may leave a mixture.
void WriteInPlace(const fs::path& target, std::span<const std::string_view> pieces, bool durable,
                  const FileError& createError) {
    const int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) {
            close(fd);
        }
        throw createError;
    }
    const auto size = std::accumulate(
        pieces.begin(), pieces.end(), off_t{0},
        [](off_t sum, std::string_view piece) { return sum + static_cast<off_t>(piece.size()); });
    const bool written = HasRoom(fd, size) && WriteAll(fd, pieces) && ftruncate(fd, size) == 0 &&
                         (!durable || fsync(fd) == 0);
    if (close(fd) != 0 || !written) {
        throw FileError("Stream write error");
    }
}

// The folder may not be written, or not this file in it (a folder with the sticky bit).
bool FolderRefuses(int error) {
    return error == EACCES || error == EPERM;
}

} // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::string_view> pieces,
                         Durability durability) {
    const bool durable = durability == Durability::Durable;
    const FileError createError("Unable to create file " + Quoted(path));
    if (path.empty()) {
        throw createError;
    }
    const fs::path target = ReplacedPath(path);

    struct stat old {};
    const bool exists = lstat(target.c_str(), &old) == 0;
    // Only a regular file is replaced: a device node or a FIFO is no file of the user's to turn
    // into one. A link at the end of the chain means a loop. A file the user may not write is not
    // replaced behind the user's back either.
    if (exists && (!S_ISREG(old.st_mode) || access(target.c_str(), W_OK) != 0)) {
        throw createError;
    }
    RemoveAbandonedSiblingTemps(target);

    fs::path tempPath;
    const int fd = CreateSiblingTemp(target, tempPath);
    if (fd < 0) {
        if (exists && FolderRefuses(errno)) {
            WriteInPlace(target, pieces, durable, createError);
            return;
        }
        throw createError;
    }
    const auto discard = [&] {
        close(fd);
        unlink(tempPath.c_str());
    };
    if (exists && !TakeOverOwner(fd, old)) {
        discard();
        WriteInPlace(target, pieces, durable, createError);
        return;
    }
    if (!exists) {
        GiveToFolderOwner(fd, target);
    }
    // After the owner: a change of owner clears the set-user-id and set-group-id bits.
    if (exists && fchmod(fd, old.st_mode & 07777) != 0) {
        discard();
        throw createError;
    }
    if (!WriteAll(fd, pieces) || (durable && fsync(fd) != 0)) {
        discard();
        throw FileError("Stream write error");
    }
    if (close(fd) != 0) {
        unlink(tempPath.c_str());
        throw FileError("Stream write error");
    }
    if (rename(tempPath.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(tempPath.c_str());
        if (exists && FolderRefuses(error)) {
            WriteInPlace(target, pieces, durable, createError);
            return;
        }
        throw createError;
    }
    if (durable) {
        SyncFolder(target);
    }
}

} // namespace ternak
