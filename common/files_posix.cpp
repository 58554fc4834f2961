#include "common/errors.h"
#include "common/file_reader.h"
#include "common/files.h"
#include "common/sibling_temp.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <numeric>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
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
        throw FileError(MessageId::StreamWriteError);
    }
}

// The folder may not be written, or not this file in it (a folder with the sticky bit).
bool FolderRefuses(int error) {
    return error == EACCES || error == EPERM;
}

// What a write replaces: the file at the end of the path's links, as it was before the write.
struct Target {
    fs::path path;
    bool exists = false;
    struct stat old {};
};

Target ReplaceableTarget(const std::string& path, const FileError& createError) {
    if (path.empty()) {
        throw createError;
    }
    Target target{ReplacedPath(path)};
    target.exists = lstat(target.path.c_str(), &target.old) == 0;
    // Only a regular file is replaced: a device node or a FIFO is no file of the user's to turn
    // into one. A link at the end of the chain means a loop. A file the user may not write is not
    // replaced behind the user's back either.
    if (target.exists && (!S_ISREG(target.old.st_mode) || access(target.path.c_str(), W_OK) != 0)) {
        throw createError;
    }
    RemoveAbandonedSiblingTemps(target.path);
    return target;
}

// The new file that takes the target's place once it is written.
struct TempFile {
    int fd = -1;
    fs::path path;

    void Discard() const {
        close(fd);
        unlink(path.c_str());
    }
};

// The new file beside the target, with the target's owner, group and permission bits; nothing when
// the folder leaves no way but to rewrite the target in place.
std::optional<TempFile> CreateTemp(const Target& target, const FileError& createError) {
    TempFile temp;
    temp.fd = CreateSiblingTemp(target.path, temp.path);
    if (temp.fd < 0) {
        if (target.exists && FolderRefuses(errno)) {
            return std::nullopt;
        }
        throw createError;
    }
    if (target.exists && !TakeOverOwner(temp.fd, target.old)) {
        temp.Discard();
        return std::nullopt;
    }
    if (!target.exists) {
        GiveToFolderOwner(temp.fd, target.path);
    }
    // After the owner: a change of owner clears the set-user-id and set-group-id bits.
    if (target.exists && fchmod(temp.fd, target.old.st_mode & 07777) != 0) {
        temp.Discard();
        throw createError;
    }
    return temp;
}

// Exchanges the new file with the existing target in one step and then removes the old one under
// the new file's name. Renaming over a large file frees its blocks within the rename, which costs
// an update about as much again as writing the picture did; after the exchange the new file is in
// place before the old one is freed. A crash between the two leaves the old content under a temp
// name, which the next write of the file removes. False, with nothing changed, where the file
// system or the kernel cannot exchange: a plain rename then does the same.
bool Swap(const fs::path& tempPath, const Target& target) {
    if (!target.exists ||
        renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, target.path.c_str(), RENAME_EXCHANGE) != 0) {
        return false;
    }
    unlink(tempPath.c_str());
    return true;
}

// Puts the written file in the target's place. False when the folder refuses that: the new file
// is then closed and left for the caller to take its content from and remove.
bool PutInPlace(const TempFile& temp, const Target& target, bool durable,
                const FileError& createError) {
    if (durable && fsync(temp.fd) != 0) {
        temp.Discard();
        throw FileError(MessageId::StreamWriteError);
    }
    if (close(temp.fd) != 0) {
        unlink(temp.path.c_str());
        throw FileError(MessageId::StreamWriteError);
    }
    if (!Swap(temp.path, target) && rename(temp.path.c_str(), target.path.c_str()) != 0) {
        const int error = errno;
        if (target.exists && FolderRefuses(error)) {
            return false;
        }
        unlink(temp.path.c_str());
        throw createError;
    }
    if (durable) {
        SyncFolder(target.path);
    }
    return true;
}

enum class CopyEnd { Done, SourceEnded, SourceUnreadable, WriteFailed };

// Copy calls that fail so mean that the system cannot copy between these two files itself.
bool KernelCannotCopy(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == EBADF;
}

bool WriteAllAt(int fd, const char* bytes, std::size_t size, off_t at) {
    while (size > 0) {
        const ssize_t written = pwrite(fd, bytes, size, at);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        at += written;
    }
    return true;
}

// Copies `size` bytes of `from` at `in` to `to` at `out`: in the kernel, else through a buffer.
CopyEnd CopyRange(int from, off_t in, std::uint64_t size, int to, off_t out) {
    constexpr std::size_t Chunk = std::size_t{1} << 30;
    std::vector<char> buffer;
    while (size > 0) {
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(size, Chunk));
        if (buffer.empty()) {
            const ssize_t copied = copy_file_range(from, &in, to, &out, step, 0);
            if (copied > 0) {
                size -= static_cast<std::uint64_t>(copied);
            } else if (copied == 0) {
                return CopyEnd::SourceEnded;
            } else if (KernelCannotCopy(errno)) {
                buffer.resize(std::size_t{1} << 20);
            } else if (errno != EINTR) {
                return CopyEnd::WriteFailed;
            }
            continue;
        }
        const ssize_t got = pread(from, buffer.data(), std::min(step, buffer.size()), in);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0 ? CopyEnd::SourceEnded : CopyEnd::SourceUnreadable;
        }
        if (!WriteAllAt(to, buffer.data(), static_cast<std::size_t>(got), out)) {
            return CopyEnd::WriteFailed;
        }
        in += got;
        out += got;
        size -= static_cast<std::uint64_t>(got);
    }
    return CopyEnd::Done;
}

// Writes the head and copies the source's bytes into the new file on a thread of its own, so that
// the caller can work out the patch meanwhile.
class BackgroundCopy {
public:
    BackgroundCopy(int fd, const CopiedContent& content) : content_(content) {
        const auto copy = [this, fd] {
            const off_t headSize = static_cast<off_t>(content_.head.size());
            end_ =
                !WriteAllAt(fd, content_.head.data(), content_.head.size(), 0)
                    ? CopyEnd::WriteFailed
                    : CopyRange(static_cast<int>(content_.source.NativeHandle()),
                                static_cast<off_t>(content_.offset), content_.size, fd, headSize);
        };
        try {
            thread_ = std::thread(copy);
        } catch (const std::system_error&) {
            copy(); // no thread to spare: the copy comes first
        }
    }
    ~BackgroundCopy() { Wait(); }
    BackgroundCopy(const BackgroundCopy&) = delete;
    BackgroundCopy& operator=(const BackgroundCopy&) = delete;

    // Waits for the copy to end; raises what stopped it.
    void Finish() {
        Wait();
        switch (end_) {
        case CopyEnd::Done:
            return;
        case CopyEnd::SourceEnded:
            throw SourceChangedError(content_.source);
        case CopyEnd::SourceUnreadable:
            throw FileError(MessageId::CannotOpenFile, {content_.source.Path()});
        case CopyEnd::WriteFailed:
            throw FileError(MessageId::StreamWriteError);
        }
    }

private:
    void Wait() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    const CopiedContent& content_;
    CopyEnd end_ = CopyEnd::Done;
    std::thread thread_;
};

// Writes a patch once the copy beneath it is there.
class FilePatcher final : public ContentPatcher {
public:
    FilePatcher(int fd, std::uint64_t contentSize, BackgroundCopy& copy)
        : ContentPatcher(contentSize), fd_(fd), copy_(copy) {}

private:
    // A picture's patch is a piece per row drawn on, each a few hundred bytes: one call each, at
    // its place, with no seek between.
    void Write(std::uint64_t offset, std::span<const std::string_view> pieces) override {
        copy_.Finish();
        for (std::string_view piece : pieces) {
            if (!WriteAllAt(fd_, piece.data(), piece.size(), static_cast<off_t>(offset))) {
                throw FileError(MessageId::StreamWriteError);
            }
            offset += piece.size();
        }
    }

    int fd_;
    BackgroundCopy& copy_;
};

// A replacement under way: what it replaces, and the new file, unless the folder leaves no way
// but to rewrite the target in place.
struct Replacement {
    FileError createError;
    bool durable;
    Target target;
    std::optional<TempFile> temp;
};

Replacement StartReplacement(const std::string& path, Durability durability) {
    FileError createError(MessageId::CannotCreateFile, {path});
    Target target = ReplaceableTarget(path, createError);
    std::optional<TempFile> temp = CreateTemp(target, createError);
    return {std::move(createError), durability == Durability::Durable, std::move(target),
            std::move(temp)};
}

void WriteCopy(int fd, const CopiedContent& content) {
    BackgroundCopy copy(fd, content);
    if (content.patch) {
        FilePatcher patcher(fd, content.head.size() + content.size, copy);
        content.patch(patcher);
    }
    copy.Finish();
    if (!content.source.Unchanged()) {
        throw SourceChangedError(content.source);
    }
}

} // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::string_view> pieces,
                         Durability durability) {
    const auto [createError, durable, target, temp] = StartReplacement(path, durability);
    if (!temp) {
        WriteInPlace(target.path, pieces, durable, createError);
        return;
    }
    if (!WriteAll(temp->fd, pieces)) {
        temp->Discard();
        throw FileError(MessageId::StreamWriteError);
    }
    if (!PutInPlace(*temp, target, durable, createError)) {
        unlink(temp->path.c_str());
        WriteInPlace(target.path, pieces, durable, createError);
    }
}

void WriteFileAtomically(const std::string& path, const CopiedContent& content,
                         Durability durability) {
    const auto [createError, durable, target, temp] = StartReplacement(path, durability);
    // Rewriting in place reads the whole content first: the source may be the target itself.
    if (!temp) {
        const std::string bytes = ContentInMemory(content);
        content.source.Close();
        const std::string_view whole(bytes);
        WriteInPlace(target.path, std::span(&whole, 1), durable, createError);
        return;
    }
    try {
        WriteCopy(temp->fd, content);
    } catch (...) {
        temp->Discard();
        throw;
    }
    content.source.Close();
    if (!PutInPlace(*temp, target, durable, createError)) {
        std::string bytes;
        try {
            bytes = ReadWholeFile(temp->path.string());
        } catch (...) {
            unlink(temp->path.c_str());
            throw;
        }
        unlink(temp->path.c_str());
        const std::string_view whole(bytes);
        WriteInPlace(target.path, std::span(&whole, 1), durable, createError);
    }
}

} // namespace ternak
