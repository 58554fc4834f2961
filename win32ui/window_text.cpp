/*
 * Reads and writes window texts, converting between the system's UTF-16 and UTF-8.
 */
#include "win32ui/window_text.h"

#include "platform/system/windows_text.h"

namespace ternak::win32ui {

std::string TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    // Cut to the count really copied: "abc" takes a buffer of 4 and comes back as 3.
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return platform::Utf8FromWide(text);
}

void SetText(HWND window, std::string_view text) {
    SetWindowTextW(window, platform::WideFromUtf8(text).c_str());
}

} // namespace ternak::win32ui
