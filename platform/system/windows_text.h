#pragma once

#include <string>
#include <string_view>

namespace ternak::platform {

// The program keeps its texts in UTF-8; Windows takes UTF-16.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// The system's words for an error code, followed by "(error N)"; for a code of a library with a
// message table of its own (winhttp.dll), that library's words. Only the number when the system has
// none.
std::string ErrorCodeText(unsigned long code, const wchar_t* library = nullptr);

} // namespace ternak::platform
