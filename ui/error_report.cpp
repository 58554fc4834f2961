#include "ui/error_report.h"

#include <cstdlib>

#include <QMessageBox>

namespace ternak::ui {

std::string ErrorReportText(const std::string& message) {
    std::string text = message;
    if (!text.ends_with('.')) {
        text += '.';
    }
    return text + "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the "
                  "program.";
}

void ShowErrorReport(QWidget* parent, const std::string& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("ternak"),
                    QString::fromStdString(ErrorReportText(message)),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    if (box.exec() == QMessageBox::Cancel) {
        // Killing means no close handler may run: closing the window would save the settings and
        // the events, which the error may have left half-changed. _Exit skips every handler,
        // destructor and exit hook.
        std::_Exit(1);
    }
}

} // namespace ternak::ui
