#pragma once

#include "program/program_screen.h"

#include <string>

class QWidget;

namespace ternak::qtui {

// Shows the error report: `text` under the program's name, with the error icon and the buttons
// "Продолжить" and "Завершить программу". Tells which one the user chose; Escape and the close
// box go on.
program::ErrorReportChoice ShowErrorReport(QWidget* parent, const std::string& text);

// Ends the program at once. No close handler may run: closing the window would save the settings
// and the events, which the error may have left half-changed.
[[noreturn]] void EndProgramAtOnce();

} // namespace ternak::qtui
