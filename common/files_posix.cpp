#include "common/errors.h"
#include "common/files.h"
#include "common/sibling_temp.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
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

void SyncFolder(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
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
    const bool exists = stat(target.c_str(), &old) == 0;
    // A folder, or a file the user may not write, is not replaced behind the user's back.
    if (exists && (S_ISDIR(old.st_mode) || access(target.c_str(), W_OK) != 0)) {
        throw createError;
    }

    fs::path tempPath;
    const int fd = CreateSiblingTemp(target, tempPath);
    if (fd < 0) {
        throw createError;
    }
    const auto abandon = [&](const FileError& error) {
        close(fd);
        unlink(tempPath.c_str());
        throw error;
    };
    if (exists && fchmod(fd, old.st_mode & 07777) != 0) {
        abandon(createError);
    }
    if (!WriteAll(fd, pieces) || (durable && fsync(fd) != 0)) {
        abandon(FileError("Stream write error"));
    }
    if (close(fd) != 0) {
        unlink(tempPath.c_str());
        throw FileError("Stream write error");
    }
    if (rename(tempPath.c_str(), target.c_str()) != 0) {
        unlink(tempPath.c_str());
        throw createError;
    }
    if (durable) {
        SyncFolder(target);
    }
}

} // namespace ternak
