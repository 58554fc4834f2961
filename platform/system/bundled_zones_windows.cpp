#include "platform/system/bundled_zones.h"
#include "platform/system/executable_path.h"
#include "platform/system/windows_text.h"

#include <windows.h>

namespace ternak::platform {
namespace {

// The ANSI code page's spelling of a path; nothing when a character of it has none there.
std::string InCodePage(const std::wstring& path) {
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, &lossy);
    if (size <= 0 || lossy) {
        return {};
    }
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(size) - 1);
    return narrow;
}

} // namespace

std::string BundledZoneFolder() {
    std::wstring folder = WideFromUtf8(ExecutablePath());
    const std::size_t slash = folder.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        return {};
    }
    folder.resize(slash + 1);
    folder += L"zoneinfo";
    if (std::string narrow = InCodePage(folder); !narrow.empty()) {
        return narrow;
    }
    // A folder the code page cannot spell still has its short name, which it can.
    std::wstring shortName(MAX_PATH, L'\0');
    const DWORD length =
        GetShortPathNameW(folder.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
    if (length == 0 || length >= shortName.size()) {
        return {};
    }
    shortName.resize(length);
    return InCodePage(shortName);
}

} // namespace ternak::platform
