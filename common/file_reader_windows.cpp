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

} // namespace

FileReader::FileReader(const std::string& path) {
    const FileError openError("Unable to open file " + Quoted(path));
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
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        throw openError;
    }
    file_ = reinterpret_cast<std::intptr_t>(file);
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

FileReader::~FileReader() {
    CloseHandle(Handle(file_));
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
