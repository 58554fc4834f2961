#include "win32ui/window_instance.h"

#include "platform/system/windows_text.h"

#include <cstdint>
#include <cwchar>
#include <iterator>
#include <vector>

namespace ternak::win32ui {
namespace {

// The folder's full path in lower case: Windows file names ignore case, and "..", "." or "/"
// name the same folder.
std::wstring CanonicalFolder(const std::string& folder) {
    const std::wstring given = platform::WideFromUtf8(folder);
    std::vector<wchar_t> full(32768, L'\0');
    const DWORD length =
        GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    std::wstring path =
        length > 0 && length < full.size() ? std::wstring(full.data(), length) : given;
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) {
        path.pop_back();
    }
    CharLowerBuffW(path.data(), static_cast<DWORD>(path.size()));
    return path;
}

// FNV-1a, 64 bits: the same for every build, which std::hash is not.
std::wstring KeyOf(const std::wstring& folder) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const wchar_t c : folder) {
        hash = (hash ^ static_cast<std::uint64_t>(c)) * 1099511628211ULL;
    }
    wchar_t text[17];
    std::swprintf(text, std::size(text), L"%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace

WindowInstance::WindowInstance(const std::string& folder)
    : key_(KeyOf(CanonicalFolder(folder))),
      showRequest_(RegisterWindowMessageW((L"ternak-show-" + key_).c_str())) {}

WindowInstance::~WindowInstance() {
    if (mutex_ != nullptr) {
        CloseHandle(mutex_);
    }
}

bool WindowInstance::Claim() {
    // Local\: one per session, as the folder's files are the user's.
    mutex_ = CreateMutexW(nullptr, FALSE, (L"Local\\ternak-window-" + key_).c_str());
    if (mutex_ == nullptr) {
        // Without the name this program still runs, as it would without the check.
        return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        return true;
    }
    // Top-level windows only, hidden ones too: the running program's window may be hidden.
    PostMessageW(HWND_BROADCAST, showRequest_, 0, 0);
    return false;
}

} // namespace ternak::win32ui
