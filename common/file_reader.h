#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ternak {

// A regular file open for reading. Anything else at the path (a folder, a FIFO, a device, a
// socket) is refused at once, never waited on: a FIFO without a writer would hang the program.
class FileReader {
public:
    // Raises FileError "Unable to open file "<path>"" when no regular file can be read there.
    explicit FileReader(const std::string& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // The size when the file was opened.
    std::uint64_t Size() const { return size_; }

    // Fills `buffer` with `size` bytes from `offset`; false when the file holds fewer or cannot be
    // read.
    bool ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const;

private:
    // A file descriptor, or a HANDLE on Windows.
    std::intptr_t file_ = -1;
    std::uint64_t size_ = 0;
};

} // namespace ternak
