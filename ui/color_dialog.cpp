#include "ui/color_dialog.h"

#include "composer/qt_conversions.h"

#include <QColorDialog>

namespace ternak::ui {

ColorDialog1::ColorDialog1() {
    for (int i = 0; i < static_cast<int>(CustomColors.size()); ++i) {
        QColorDialog::setCustomColor(i, ToQColor(CustomColors[i]));
    }
}

void ColorDialog1::Exec(QWidget* parent) {
    QColorDialog dialog(ToQColor(current_), parent);
    // Qt's own dialog, so that the custom colours above are the ones offered.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted) {
        current_ = FromQColor(dialog.selectedColor());
    }
}

} // namespace ternak::ui
