/*
 * Starts the program at login through a value in the current user's Run key, which Windows reads
 * at sign-in. Enabling writes the value, disabling deletes it, and the enabled check asks only
 * whether it exists as a string, not which program it names.
 */
#include "common/errors.h"
#include "platform/system/autostart.h"
#include "platform/system/windows_text.h"

#include <windows.h>

namespace ternak::platform {
namespace {

constexpr wchar_t RunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t ValueName[] = L"ternak";

} // namespace

std::string AutostartEntryPath() {
    return "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\ternak";
}

bool AutostartEnabled() {
    return RegGetValueW(HKEY_CURRENT_USER, RunKey, ValueName, RRF_RT_REG_SZ, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

void EnableAutostart(const std::string& program) {
    // Quoted, as a path with blanks would otherwise be cut at the first blank.
    const std::wstring command = L"\"" + WideFromUtf8(program) + L"\"";
    // The size is in bytes and counts the closing null, which REG_SZ data should hold: a command
    // of 10 characters takes 22 bytes.
    const auto bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
    if (RegSetKeyValueW(HKEY_CURRENT_USER, RunKey, ValueName, REG_SZ, command.c_str(), bytes) !=
        ERROR_SUCCESS) {
        throw FileError(MessageId::CannotSetRegistryValue, {"ternak"});
    }
}

void DisableAutostart() {
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, RunKey, ValueName);
    // A value that is already gone counts as success, so disabling twice does not raise.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        throw FileError(MessageId::CannotDeleteRegistryValue, {"ternak"});
    }
}

} // namespace ternak::platform
