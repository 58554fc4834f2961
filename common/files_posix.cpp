#include "common/errors.h"
#include "common/files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ternak {
namespace {

namespace fs = std::filesystem;

// The path whose content is replaced: a symbolic link keeps pointing at its file.
fs::path ReplacedPath(const std::string& path) {
    fs::path target = FsPath(path);
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) {
            return resolved;
        }
    }
    return target;
}

// Opens a new, uniquely named file beside target; -1 when the folder does not allow it.
int CreateSiblingTemp(const fs::path& target, fs::path& tempPath) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".";
        name += target.filename().string();
        name += ".tmp-" + std::to_string(getpid());
        name += "-" + std::to_string(stamp);
        name += "-" + std::to_string(counter++);
        tempPath = folder / name;
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool WriteAll(int fd, const std::string& bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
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

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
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
    if (!WriteAll(fd, bytes) || fsync(fd) != 0) {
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
    SyncFolder(target);
}

} // namespace ternak
