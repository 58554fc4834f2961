#include "qtui/error_report.h"

#include "program/error_report_text.h"

#include <cstdlib>

#include <QMessageBox>
#include <QPushButton>

namespace ternak::qtui {

program::ErrorReportChoice ShowErrorReport(QWidget* parent, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("ternak"), QString::fromStdString(text),
                    QMessageBox::Ok | QMessageBox::Abort, parent);
    box.button(QMessageBox::Ok)->setText(QString::fromUtf8(program::GoOnButtonText));
    QAbstractButton* end = box.button(QMessageBox::Abort);
    end->setText(QString::fromUtf8(program::EndProgramButtonText));
    // Escape and the close box go on: only a click on its button ends the program.
    box.setEscapeButton(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == end ? program::ErrorReportChoice::EndProgram
                                      : program::ErrorReportChoice::GoOn;
}

void EndProgramAtOnce() {
    // _Exit skips every handler, destructor and exit hook.
    std::_Exit(1);
}

} // namespace ternak::qtui
