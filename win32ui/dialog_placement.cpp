/*
 * Turns the client size a dialog needs into its frame's size, by the dialog's own styles, and puts
 * the frame's middle on that of its owner or the work area.
 */
#include "win32ui/dialog_placement.h"

namespace ternak::win32ui {

void SizeAndCentre(HWND dialog, int clientWidth, int clientHeight) {
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    RECT around{};
    const HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner == nullptr || !IsWindowVisible(owner) || !GetWindowRect(owner, &around)) {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    }
    // AdjustWindowRectEx moves the left and top below zero, so the size is a difference.
    const int frameWidth = frame.right - frame.left;
    const int frameHeight = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, (around.left + around.right - frameWidth) / 2,
                 (around.top + around.bottom - frameHeight) / 2, frameWidth, frameHeight,
                 SWP_NOZORDER);
}

} // namespace ternak::win32ui
