/*
 * Builds a file's stamp from what Windows reports about an open handle, with the volume serial
 * number and the file index as its identity.
 */
#include "common/file_stamp.h"
#include "common/files.h"

#include <windows.h>

namespace ternak {
namespace {

// Widened before the shift, as a 32-bit value cannot be shifted by 32: high 1 and low 5 give
// 4294967301.
std::uint64_t Combined(DWORD high, DWORD low) {
    return (std::uint64_t{high} << 32) | low;
}

} // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
    // No access asked for: the attributes alone, whoever has the file open.
    const HANDLE file =
        CreateFileW(FsPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    // Closed before the result is looked at, so that both ways out release the handle.
    CloseHandle(file);
    if (!known) {
        return std::nullopt;
    }
    return FileStamp{info.dwVolumeSerialNumber, Combined(info.nFileIndexHigh, info.nFileIndexLow),
                     Combined(info.nFileSizeHigh, info.nFileSizeLow),
                     static_cast<std::int64_t>(Combined(info.ftLastWriteTime.dwHighDateTime,
                                                        info.ftLastWriteTime.dwLowDateTime))};
}

} // namespace ternak
