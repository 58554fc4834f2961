#include "qtui/box_color_dialog.h"

#include "qtui/qt_conversions.h"

#include <QColorDialog>

namespace ternak::qtui {

BoxColorDialog::BoxColorDialog() {
    for (int i = 0; i < static_cast<int>(CustomColors.size()); ++i) {
        QColorDialog::setCustomColor(i, ToQColor(CustomColors[i]));
    }
}

std::optional<Color> BoxColorDialog::Exec(QWidget* parent, Color current) const {
    QColorDialog dialog(ToQColor(current), parent);
    // Qt's own dialog, so that the custom colours above are the ones offered.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return FromQColor(dialog.selectedColor());
}

} // namespace ternak::qtui
