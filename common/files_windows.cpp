#include "common/errors.h"
#include "common/files.h"
#include "common/sibling_temp.h"

#include <algorithm>
#include <string>
#include <windows.h>

namespace ternak {
namespace {

namespace fs = std::filesystem;

// Creates a new, uniquely named file beside target; INVALID_HANDLE_VALUE when the folder does
// not allow it.
HANDLE CreateSiblingTemp(const fs::path& target, fs::path& tempPath) {
    const ULONGLONG moment = GetTickCount64();
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = NextSiblingTempPath(target, GetCurrentProcessId(), moment);
        const HANDLE file = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// WriteFile takes at most 4 GiB less one byte per call.
bool WriteAll(HANDLE file, std::span<const std::string_view> pieces) {
    for (std::string_view piece : pieces) {
        while (!piece.empty()) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(piece.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(file, piece.data(), chunk, &written, nullptr) || written == 0) {
                return false;
            }
            piece.remove_prefix(written);
        }
    }
    return true;
}

} // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::string_view> pieces,
                         Durability durability) {
    const FileError createError("Unable to create file " + Quoted(path));
    if (path.empty()) {
        throw createError;
    }
    const fs::path target = ReplacedPath(path);

    // A folder, or a read-only file, is not replaced behind the user's back.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        throw createError;
    }

    fs::path tempPath;
    const HANDLE file = CreateSiblingTemp(target, tempPath);
    if (file == INVALID_HANDLE_VALUE) {
        throw createError;
    }
    const bool written =
        WriteAll(file, pieces) && (durability != Durability::Durable || FlushFileBuffers(file));
    if (!CloseHandle(file) || !written) {
        DeleteFileW(tempPath.c_str());
        throw FileError("Stream write error");
    }
    if (!MoveFileExW(tempPath.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(tempPath.c_str());
        throw createError;
    }
}

} // namespace ternak
