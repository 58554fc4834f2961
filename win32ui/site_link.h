#pragma once

#include <windows.h>

namespace ternak::win32ui {

// The look of the label that links to the product's web site: Arial, black; blue and underlined
// while the pointer is over it, with the hand pointer. The label's parent asks it for the text
// colour (WM_CTLCOLORSTATIC) and opens the address on its click.
class SiteLink {
public:
    // `label` is a static control with SS_NOTIFY; its characters are `pixelHeight` high.
    SiteLink(HWND label, int pixelHeight);
    ~SiteLink();
    SiteLink(const SiteLink&) = delete;
    SiteLink& operator=(const SiteLink&) = delete;

    COLORREF TextColor() const;

private:
    static LRESULT CALLBACK LabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR self);
    void Point(bool pointed);

    HWND label_;
    HFONT restingFont_;
    HFONT pointedFont_;
    bool pointed_ = false;
};

} // namespace ternak::win32ui
