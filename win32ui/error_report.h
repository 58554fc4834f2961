#pragma once

#include "program/program_screen.h"

#include <string>

#include <windows.h>

namespace ternak::win32ui {

// The error report: `text` under the program's name, with the error icon and the buttons
// "Продолжить" and "Завершить программу". Escape and the close box go on.
program::ErrorReportChoice ShowErrorReport(HWND owner, const std::string& text);

} // namespace ternak::win32ui
