/*
 * Reads a regular file by position through one POSIX descriptor. The constructor records the size
 * and write time of the file it actually opened, and Unchanged asks the same descriptor again and
 * compares. Reads go through pread, which moves no shared file position, so they may come in any
 * order.
 */
#include "common/errors.h"
#include "common/file_reader.h"
#include "common/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ternak {
namespace {

std::int64_t ModifiedOf(const struct stat& info) {
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

} // namespace

FileReader::FileReader(const std::string& path) : path_(path) {
    const FileError openError(MessageId::CannotOpenFile, {path});
    const std::filesystem::path native = FsPath(path);
    // Looked at before it is opened: opening a device may already do something. Without O_NONBLOCK
    // opening a FIFO waits for a writer; the check after opening covers a swap in between.
    struct stat info {};
    if (path.empty() || stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        throw openError;
    }
    const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw openError;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        throw openError;
    }
    // Taken over only once nothing can throw any more: the destructor does not run for a
    // constructor that throws, so the check above closes fd itself.
    file_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
    modified_ = ModifiedOf(info);
}

FileReader::~FileReader() {
    Close();
}

void FileReader::Close() {
    if (file_ >= 0) {
        close(static_cast<int>(file_));
        // Makes a second Close, such as the destructor's after an explicit one, do nothing.
        file_ = -1;
    }
}

bool FileReader::Unchanged() const {
    struct stat info {};
    return fstat(static_cast<int>(file_), &info) == 0 &&
           static_cast<std::uint64_t>(info.st_size) == size_ && ModifiedOf(info) == modified_;
}

bool FileReader::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const {
    while (size > 0) {
        const ssize_t got =
            pread(static_cast<int>(file_), buffer, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the end of the file: one cut short since it was opened gives false, with the
        // buffer perhaps partly filled.
        if (got <= 0) {
            return false;
        }
        buffer += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

} // namespace ternak
