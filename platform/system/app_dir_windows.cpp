#include "platform/system/app_dir.h"
#include "platform/system/app_dir_system.h"
#include "platform/system/windows_text.h"

#include <windows.h>

#include <shlobj.h>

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

std::wstring ProgramFilesFolder() {
    wchar_t path[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, path))
               ? std::wstring(path)
               : std::wstring();
}

} // namespace

// A Windows program is installed under Program Files. An administrator may write there, and so
// may anyone under Wine, so the folder's place decides, not the test of writing.
bool IsInstallFolder(const std::string& programFolder) {
    const std::wstring programFiles = ProgramFilesFolder();
    const std::wstring folder = WideFromUtf8(programFolder);
    if (programFiles.empty() || folder.size() <= programFiles.size() ||
        (folder[programFiles.size()] != L'\\' && folder[programFiles.size()] != L'/')) {
        return false;
    }
    return CompareStringOrdinal(folder.c_str(), static_cast<int>(programFiles.size()),
                                programFiles.c_str(), static_cast<int>(programFiles.size()),
                                TRUE) == CSTR_EQUAL;
}

// Whether a new file can be made in the folder: a folder's read-only attribute means nothing on
// Windows, so only trying tells.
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
