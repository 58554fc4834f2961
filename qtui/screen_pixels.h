#pragma once

#include <QSize>

class QScreen;

namespace ternak::qtui {

// The size of `screen` in its device pixels, the pixels of the wallpaper picture. Qt counts
// logical pixels, fewer by the desktop's scale factor.
QSize DevicePixelSize(const QScreen& screen);

} // namespace ternak::qtui
