#pragma once

#include <string>
#include <string_view>

namespace ternak::platform {

// The program keeps its texts in UTF-8; Windows takes UTF-16.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

} // namespace ternak::platform
