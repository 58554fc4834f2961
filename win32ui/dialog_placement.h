#pragma once

#include <windows.h>

namespace ternak::win32ui {

// Gives a dialog that places its controls itself the client area they take, and centres it on its
// owner, or on the work area while the owner is out of sight (in the notification area).
void SizeAndCentre(HWND dialog, int clientWidth, int clientHeight);

} // namespace ternak::win32ui
