#pragma once

#include <string>
#include <string_view>

namespace ternak::program {

// The error report's two buttons. Escape and the close box mean the first: only a deliberate
// click ends the program.
inline constexpr std::string_view GoOnButtonText = "Продолжить";
inline constexpr std::string_view EndProgramButtonText = "Завершить программу";

// The text of the error report: the message ending in a full stop, a blank line, then what its
// two choices do.
std::string ErrorReportText(const std::string& message);

} // namespace ternak::program
