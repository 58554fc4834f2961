#pragma once

#include "settings/text_font.h"

#include <windows.h>

namespace ternak::platform {

// The system's default GUI font with what the text font sets over it. A size in points is taken at
// the given resolution; a negative size counts pixels of the character height.
LOGFONTW TextFontAttributes(const TextFont& font, double dotsPerInch);

// The stored colour is in COLORREF's order already; only the default colour needs a value.
COLORREF ColorRefOf(Color color);

} // namespace ternak::platform
