#include "common/files.h"
#include "platform/app_dir.h"
#include "platform/executable_path.h"
#include "platform/windows_text.h"

#include <filesystem>
#include <windows.h>

namespace ternak::platform {
namespace {

std::string EnvironmentVariable(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return Utf8FromWide(value);
}

// Whether a new file can be made in the folder: the one test that holds for folders under
// Program Files, whose read-only attribute means nothing.
bool FolderWritable(const std::string& folder) {
    const std::wstring probe =
        WideFromUtf8(folder.empty() ? std::string(".\\") : folder) + L".ternak-write-probe";
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

} // namespace

std::string AppDir() {
    const std::string programFolder = FolderOfPath(ExecutablePath());
    const bool portable = IsRegularFile(programFolder + "ternak.ini") ||
                          IsRegularFile(programFolder + "ternak.dat") ||
                          FolderWritable(programFolder);
    return portable ? programFolder : EnvironmentVariable(L"APPDATA") + "\\ternak\\";
}

std::string DefaultOutputPath() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    folder.resize(GetCurrentDirectoryW(size, folder.data()));
    return Utf8FromWide(folder) + "\\rs.bmp";
}

} // namespace ternak::platform
