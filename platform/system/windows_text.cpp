/*
 * Converts between UTF-8 and UTF-16 and puts Windows error codes into words. Both conversions call
 * the system twice, first without a buffer to learn the size, then to fill a string of that size.
 * ErrorCodeText fetches a wide message and passes it through Utf8FromWide.
 */
#include "platform/system/windows_text.h"

#include <windows.h>

namespace ternak::platform {

std::wstring WideFromUtf8(std::string_view utf8) {
    // With an explicit length the input needs no terminator and none is counted in the result.
    // Empty input measures as 0 and gives an empty string.
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
    const int size = static_cast<int>(wide.size());
    std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                  nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()),
                        nullptr, nullptr);
    return utf8;
}

std::string ErrorCodeText(unsigned long code, const wchar_t* library) {
    // Finds the library only if it is already loaded, and takes no reference to release. Otherwise
    // the system's messages alone are searched.
    const HMODULE module = library != nullptr ? GetModuleHandleW(library) : nullptr;
    // The system allocates the buffer, so the call gets the pointer's address and LocalFree must
    // follow. No arguments are passed, so inserts such as %1 have to stay as text.
    DWORD flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    if (module != nullptr) {
        flags |= FORMAT_MESSAGE_FROM_HMODULE;
    }
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(flags, module, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length != 0 && buffer != nullptr) {
        text = Utf8FromWide(std::wstring_view(buffer, length));
        // "Access is denied." and its line break, for code 5, become "Access is denied (error 5)".
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                                 text.back() == '.')) {
            text.pop_back();
        }
    }
    LocalFree(buffer);
    const std::string number = "error " + std::to_string(code);
    return text.empty() ? number : text + " (" + number + ")";
}

} // namespace ternak::platform
