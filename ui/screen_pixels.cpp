/*
 * Scales a screen's logical size to device pixels, rounded: 1536 at a ratio of 1.25 gives 1920.
 */
#include "ui/screen_pixels.h"

#include <QScreen>

namespace ternak::ui {

QSize DevicePixelSize(const QScreen& screen) {
    return (QSizeF(screen.size()) * screen.devicePixelRatio()).toSize();
}

} // namespace ternak::ui
