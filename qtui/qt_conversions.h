#pragma once

#include "settings/text_font.h"

#include <QColor>
#include <QFont>

namespace ternak {

// Colours are kept as 0x00BBGGRR, red lowest. DefaultColor, the platform's default text colour,
// shows as black.
QColor ToQColor(Color color);
Color FromQColor(const QColor& color);

// The Qt font for a text font: "default" and size 0 keep the application's default face and
// size; a negative size counts pixels.
QFont ToQFont(const TextFont& font);

} // namespace ternak
