#pragma once

#include "settings/settings.h"

#include <QColor>

namespace ternak::ui {

// Colours are kept as 0x00BBGGRR, red lowest. DefaultColor, the platform's default text colour,
// shows as black.
QColor ToQColor(Color color);
Color FromQColor(const QColor& color);

} // namespace ternak::ui
