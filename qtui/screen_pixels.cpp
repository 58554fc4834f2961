/*
 * Scales the logical size by the pixel ratio, rounding each side: 1536x864 at 1.25 gives
 * 1920x1080.
 */
#include "qtui/screen_pixels.h"

#include <QScreen>

namespace ternak::qtui {

QSize DevicePixelSize(const QScreen& screen) {
    return (QSizeF(screen.size()) * screen.devicePixelRatio()).toSize();
}

} // namespace ternak::qtui
