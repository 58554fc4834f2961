/*
 * Measures a control's current text by a dry run of DrawTextW in the given font, on the control's
 * own device context.
 */
#include "win32ui/text_extent.h"

#include <string>

namespace ternak::win32ui {

SIZE TextExtent(HWND control, HFONT font, int maxWidth) {
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, font);
    // One more than the length, for the terminating null; the resize then drops it.
    std::wstring text(GetWindowTextLengthW(control) + 1, L'\0');
    text.resize(GetWindowTextW(control, text.data(), int(text.size())));
    RECT bounds{0, 0, maxWidth, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &bounds,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    // The caller's font must leave the context before that is released.
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

} // namespace ternak::win32ui
