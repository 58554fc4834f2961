#include "program/error_report_text.h"

namespace ternak::program {

std::string ErrorReportText(const std::string& message) {
    std::string text = message;
    if (!text.ends_with('.')) {
        text += '.';
    }
    return text + "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the "
                  "program.";
}

} // namespace ternak::program
