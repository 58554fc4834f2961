#pragma once

#include <string>

namespace ternak::program {

// The text of the error report: the message ending in a full stop, a blank line, then what its
// two choices do.
std::string ErrorReportText(const std::string& message);

} // namespace ternak::program
