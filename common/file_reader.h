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

    const std::string& Path() const { return path_; }

    // The system's own handle of the open file: a file descriptor, or a HANDLE on Windows.
    std::intptr_t NativeHandle() const { return file_; }

    // The size when the file was opened.
    std::uint64_t Size() const { return size_; }

    // Whether the file still has the size and the time of its last write that it had when it was
    // opened: a reader that takes its bytes at different moments learns whether they belong
    // together.
    bool Unchanged() const;

    // Fills `buffer` with `size` bytes from `offset`; false when the file holds fewer or cannot be
    // read, or is closed.
    bool ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const;

    // Lets go of the file before the reader's end: Windows replaces no file that is open.
    void Close();

private:
    std::string path_;
    // A file descriptor, or a HANDLE on Windows.
    std::intptr_t file_ = -1;
    std::uint64_t size_ = 0;
    std::int64_t modified_ = 0; // in the system's own units
};

} // namespace ternak
