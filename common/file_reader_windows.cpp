#include "common/errors.h"
#include "common/file_reader.h"
#include "common/files.h"

#include <algorithm>

#include <windows.h>

namespace ternak {
namespace {

HANDLE Handle(std::intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

// The size and the time of the last write, false when the system cannot say.
bool SizeAndModified(HANDLE file, std::uint64_t& size, std::int64_t& modified) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) {
        return false;
    }
    size = std::uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
    modified = static_cast<std::int64_t>(std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32 |
                                         info.ftLastWriteTime.dwLowDateTime);
    return true;
}

} // namespace

FileReader::FileReader(const std::string& path) : path_(path) {
    const FileError openError(MessageId::CannotOpenFile, {path});
    if (path.empty()) {
        throw openError;
    }
    // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS; a pipe, a console or a device
    // opens but is no disk file.
    const HANDLE file = CreateFileW(FsPath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw openError;
    }
    if (GetFileType(file) != FILE_TYPE_DISK || !SizeAndModified(file, size_, modified_)) {
        CloseHandle(file);
        throw openError;
    }
    file_ = reinterpret_cast<std::intptr_t>(file);
}

bool FileReader::Unchanged() const {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    return SizeAndModified(Handle(file_), size, modified) && size == size_ && modified == modified_;
}

FileReader::~FileReader() {
    Close();
}

void FileReader::Close() {
    if (Handle(file_) != INVALID_HANDLE_VALUE) {
        CloseHandle(Handle(file_));
        file_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
    }
}

bool FileReader::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const {
    while (size > 0) {
        // ReadFile takes at most 4 GiB less one byte per call.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        if (!ReadFile(Handle(file_), buffer, chunk, &got, &at) || got == 0) {
            return false;
        }
        buffer += got;
        size -= got;
        offset += got;
    }
    return true;
}

} // namespace ternak
