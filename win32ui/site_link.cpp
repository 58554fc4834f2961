/*
 * Subclasses a static control so that it looks like a link under the pointer. The label's mouse
 * messages pass through LabelProc, which sets `pointed_` by way of Point; that flag picks both the
 * font sent to the label and the colour TextColor gives the parent. The object must stay at its
 * address while the label lives, as the subclass holds a raw pointer to it.
 */
#include "win32ui/site_link.h"

#include <cwchar>

#include <commctrl.h>

namespace ternak::win32ui {
namespace {

constexpr COLORREF PointedColor = RGB(0, 0, 255);
constexpr COLORREF RestingColor = RGB(0, 0, 0);
constexpr UINT_PTR SubclassId = 1;

HFONT LinkFont(int pixelHeight, bool underline) {
    LOGFONTW font{};
    // Negative, so the height is that of the characters without the internal leading; a positive
    // one would count the whole cell.
    font.lfHeight = -pixelHeight;
    font.lfCharSet = RUSSIAN_CHARSET;
    font.lfPitchAndFamily = VARIABLE_PITCH;
    font.lfQuality = DRAFT_QUALITY;
    font.lfUnderline = underline;
    std::wcscpy(font.lfFaceName, L"Arial");
    return CreateFontIndirectW(&font);
}

} // namespace

SiteLink::SiteLink(HWND label, int pixelHeight)
    : label_(label), restingFont_(LinkFont(pixelHeight, false)),
      pointedFont_(LinkFont(pixelHeight, true)) {
    SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(restingFont_), FALSE);
    SetWindowSubclass(label_, LabelProc, SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

SiteLink::~SiteLink() {
    if (IsWindow(label_)) {
        RemoveWindowSubclass(label_, LabelProc, SubclassId);
        // The label does not own its font: it lets go of ours before the fonts are deleted below.
        SendMessageW(label_, WM_SETFONT, 0, FALSE);
    }
    DeleteObject(restingFont_);
    DeleteObject(pointedFont_);
}

COLORREF SiteLink::TextColor() const {
    return pointed_ ? PointedColor : RestingColor;
}

void SiteLink::Point(bool pointed) {
    if (pointed == pointed_) {
        return;
    }
    // Set before the font is sent: the repaint it causes has the parent ask TextColor, which reads
    // this flag.
    pointed_ = pointed;
    SendMessageW(label_, WM_SETFONT,
                 reinterpret_cast<WPARAM>(pointed ? pointedFont_ : restingFont_), TRUE);
}

LRESULT CALLBACK SiteLink::LabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self) {
    auto& link = *reinterpret_cast<SiteLink*>(self);
    switch (message) {
    case WM_MOUSEMOVE:
        // One request brings one WM_MOUSELEAVE, so it is made anew at each entry, not at each
        // move.
        if (!link.pointed_) {
            // Told when the pointer leaves.
            TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, label, 0};
            TrackMouseEvent(&leave);
            link.Point(true);
        }
        break;
    case WM_MOUSELEAVE:
        link.Point(false);
        break;
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        // Returning here keeps the default handling from putting the arrow back.
        return TRUE;
    case WM_NCDESTROY:
        // The subclass must go before its window does. A destructor that runs later finds no
        // window and only deletes the fonts.
        RemoveWindowSubclass(label, LabelProc, SubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(label, message, wParam, lParam);
}

} // namespace ternak::win32ui
