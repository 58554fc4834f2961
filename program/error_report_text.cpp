/*
 * Builds the error report's text, quoting the buttons by the same constants that name them.
 */
#include "program/error_report_text.h"

namespace ternak::program {

std::string ErrorReportText(const std::string& message) {
    std::string text = message;
    // A message that already ends in a full stop does not get a second one.
    if (!text.ends_with('.')) {
        text += '.';
    }
    return text + "\n\n«" + std::string(GoOnButtonText) +
           "» — вернуться к работе, рискуя повредить данные.\n«" +
           std::string(EndProgramButtonText) +
           "» — закрыть программу без сохранения; изменённые события будут сохранены в "
           "резервный файл рядом с файлом событий.";
}

} // namespace ternak::program
