#pragma once

#include <windows.h>

namespace ternak::win32ui {

// The size of a control's text drawn in `font`, its lines broken at words to fit `maxWidth`:
// what a dialog that places its controls itself gives a label or a button.
SIZE TextExtent(HWND control, HFONT font, int maxWidth);

} // namespace ternak::win32ui
