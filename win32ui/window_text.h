#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace ternak::win32ui {

// A window's text in UTF-8, the program's own encoding.
std::string TextOf(HWND window);
void SetText(HWND window, std::string_view text);

} // namespace ternak::win32ui
