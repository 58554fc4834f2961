#pragma once

#include "settings/text_font.h"

class QWidget;

namespace ternak::qtui {

// The font dialog: lets the user edit the text font of the wallpaper, colour included, in a modal
// dialog. Confirmed: `font` takes what the user changed in it and the answer is true; a part left
// alone stays as it was, a face the system lacks included. Cancelled: `font` stays as it was and
// the answer is false.
// Its parts carry the object names "fontChooser", "colorButton" and "buttons".
bool EditTextFont(QWidget* parent, TextFont& font);

} // namespace ternak::qtui
