#include "platform/app_dir.h"
#include "platform/app_dir_system.h"
#include "platform/windows_text.h"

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

} // namespace

// A Windows program is installed under Program Files, which users may not write: the test of the
// folder decides.
bool IsInstallFolder(const std::string&) {
    return false;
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

std::string UserFilesFolder() {
    return EnvironmentVariable(L"APPDATA") + "\\ternak\\";
}

std::string WorkingFolderOutputPath() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    folder.resize(GetCurrentDirectoryW(size, folder.data()));
    return Utf8FromWide(folder) + "\\rs.bmp";
}

} // namespace ternak::platform
