#include "common/errors.h"
#include "common/file_reader.h"
#include "common/files.h"
#include "common/sibling_temp.h"

#include <algorithm>
#include <numeric>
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

bool MoveTo(HANDLE file, LONGLONG offset) {
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
}

// The file rewritten through itself, for when the folder allows no new file. A longer content
// takes its room first, so that a full disk leaves the old content; a crash on the way may leave
// a mixture.
void WriteInPlace(const fs::path& target, std::span<const std::string_view> pieces, bool durable,
                  const FileError& createError) {
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw createError;
    }
    LARGE_INTEGER oldSize{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &oldSize)) {
        CloseHandle(file);
        throw createError;
    }
    const auto size = std::accumulate(pieces.begin(), pieces.end(), LONGLONG{0},
                                      [](LONGLONG sum, std::string_view piece) {
                                          return sum + static_cast<LONGLONG>(piece.size());
                                      });
    const bool room = size <= oldSize.QuadPart || (MoveTo(file, size) && SetEndOfFile(file));
    const bool written = room && MoveTo(file, 0) && WriteAll(file, pieces) && SetEndOfFile(file) &&
                         (!durable || FlushFileBuffers(file));
    if (!CloseHandle(file) || !written) {
        throw FileError(MessageId::StreamWriteError);
    }
}

} // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::string_view> pieces,
                         Durability durability) {
    const bool durable = durability == Durability::Durable;
    const FileError createError(MessageId::CannotCreateFile, {path});
    if (path.empty()) {
        throw createError;
    }
    const fs::path target = ReplacedPath(path);

    // A folder, or a read-only file, is not replaced behind the user's back.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        throw createError;
    }
    RemoveAbandonedSiblingTemps(target);

    fs::path tempPath;
    const HANDLE file = CreateSiblingTemp(target, tempPath);
    if (file == INVALID_HANDLE_VALUE) {
        if (exists && GetLastError() == ERROR_ACCESS_DENIED) {
            WriteInPlace(target, pieces, durable, createError);
            return;
        }
        throw createError;
    }
    const bool written = WriteAll(file, pieces) && (!durable || FlushFileBuffers(file));
    if (!CloseHandle(file) || !written) {
        DeleteFileW(tempPath.c_str());
        throw FileError(MessageId::StreamWriteError);
    }
    if (!MoveFileExW(tempPath.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(tempPath.c_str());
        throw createError;
    }
}

void WriteFileAtomically(const std::string& path, const CopiedContent& content,
                         Durability durability) {
    // Windows has the content whole in memory: one read of the source, patched there. Its own
    // copy calls would save that read but not the write.
    const std::string bytes = ContentInMemory(content);
    content.source.Close();
    const std::string_view whole(bytes);
    WriteFileAtomically(path, std::span(&whole, 1), durability);
}

} // namespace ternak
