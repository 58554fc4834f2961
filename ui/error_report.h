#pragma once

#include <string>

class QWidget;

namespace ternak::ui {

// The text of the error report: the message ending in a full stop, a blank line, then what the
// two buttons do.
std::string ErrorReportText(const std::string& message);

// Shows an error no handler caught: OK goes back to the event loop, Cancel ends the program at
// once without saving anything.
void ShowErrorReport(QWidget* parent, const std::string& message);

} // namespace ternak::ui
