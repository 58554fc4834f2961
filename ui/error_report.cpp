/*
 * Shows a ready error text in a modal box, turns the answer into a choice, and can end the
 * process.
 */
#include "ui/error_report.h"

#include <cstdlib>

#include <QMessageBox>

namespace ternak::ui {

program::ErrorReportChoice ShowErrorReport(QWidget* parent, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("ternak"), QString::fromStdString(text),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    // Escape or closing the box counts as Cancel, so it gives EndProgram too.
    return box.exec() == QMessageBox::Cancel ? program::ErrorReportChoice::EndProgram
                                             : program::ErrorReportChoice::GoOn;
}

void EndProgramAtOnce() {
    // _Exit skips every handler, destructor and exit hook.
    std::_Exit(1);
}

} // namespace ternak::ui
