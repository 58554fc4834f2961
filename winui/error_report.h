#pragma once

#include "program/program_screen.h"

#include <string>
#include <windows.h>

namespace ternak::winui {

// The error report: `text` under the program's name, with the error icon and the buttons
// "Продолжить" and "Завершить программу". Escape and the close box go on.
program::ErrorReportChoice ShowErrorReport(HWND owner, const std::string& text);

} // namespace ternak::winui
