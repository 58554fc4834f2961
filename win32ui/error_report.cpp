/*
 * Shows an error text in a modal dialog with an icon and two buttons, and tells whether the user
 * goes on or ends the program. ShowErrorReport lists the controls without real sizes; ReportProc
 * then creates the system's message font and calls Arrange, which measures the texts in it and
 * places everything. The font is handed back through ReportState, because it must outlast the
 * controls that draw with it and is deleted once the dialog has closed.
 */
#include "win32ui/error_report.h"

#include "platform/system/windows_text.h"
#include "program/error_report_text.h"
#include "win32ui/control_ids.h"
#include "win32ui/dialog_placement.h"
#include "win32ui/dialog_template.h"
#include "win32ui/text_extent.h"

#include <algorithm>

namespace ternak::win32ui {
namespace {

// MessageBox cannot name its buttons, and its Cancel is what Escape means: the report is a dialog
// of its own, laid out as a message box is.
constexpr int TextId = 100;
constexpr int IconId = 101;
constexpr int EndProgramId = control_ids::EndProgramButton;

// The font is null until WM_INITDIALOG has run; ShowErrorReport owns it from then on.
struct ReportState {
    HFONT font = nullptr;
};

// Lays the report out at the screen's resolution in the message font, centred on its owner.
void Arrange(HWND dialog, HFONT font) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // Sizes are written for 96 dots per inch: at 144, 12 pixels become 18.
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    // The controls must draw in the same font their texts are measured in below.
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        SendMessageW(child, WM_SETFONT, WPARAM(font), FALSE);
    }
    const int margin = scaled(12);
    const int gap = scaled(8);
    const int icon = GetSystemMetrics(SM_CXICON);
    const SIZE text = TextExtent(GetDlgItem(dialog, TextId), font, scaled(440));
    const int buttonHeight = scaled(24);
    // A button is at least 80 pixels wide at 96 dots per inch, or its caption's width and 24 more:
    // a caption of 130 gives 154.
    const auto buttonWidth = [&](int id) {
        return std::max<int>(scaled(80),
                             TextExtent(GetDlgItem(dialog, id), font, 10000).cx + scaled(24));
    };
    const int goOnWidth = buttonWidth(IDOK);
    const int endWidth = buttonWidth(EndProgramId);

    const int textLeft = margin + icon + margin;
    // The taller of icon and text decides. With a margin of 12, an icon of 32 and a text of 50,
    // the buttons start at 74.
    const int buttonsTop = margin + std::max<int>(icon, text.cy) + margin;
    // The wider of the text's row and the buttons' row, so that neither is cut off.
    const int width =
        std::max<int>(textLeft + text.cx + margin, margin + goOnWidth + gap + endWidth + margin);
    const int height = buttonsTop + buttonHeight + margin;
    MoveWindow(GetDlgItem(dialog, IconId), margin, margin, icon, icon, FALSE);
    MoveWindow(GetDlgItem(dialog, TextId), textLeft, margin, text.cx, text.cy, FALSE);
    // The buttons are placed from the right edge. In a width of 400, with a margin of 12, a gap of
    // 8 and buttons of 150 and 100, they start at 238 and 130.
    MoveWindow(GetDlgItem(dialog, EndProgramId), width - margin - endWidth, buttonsTop, endWidth,
               buttonHeight, FALSE);
    MoveWindow(GetDlgItem(dialog, IDOK), width - margin - endWidth - gap - goOnWidth, buttonsTop,
               goOnWidth, buttonHeight, FALSE);

    SizeAndCentre(dialog, width, height);
}

INT_PTR CALLBACK ReportProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* state = reinterpret_cast<ReportState*>(lParam);
        NONCLIENTMETRICSW metrics{};
        // The call needs the structure's size filled in beforehand, or it fails.
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        state->font = CreateFontIndirectW(&metrics.lfMessageFont);
        SendDlgItemMessageW(dialog, IconId, STM_SETICON, WPARAM(LoadIconW(nullptr, IDI_ERROR)), 0);
        Arrange(dialog, state->font);
        MessageBeep(MB_ICONERROR);
        return TRUE; // the focus goes to the default button, "Продолжить"
    }
    case WM_COMMAND:
        // IDCANCEL is Escape and the close box: they go on, as "Продолжить" does.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL ||
            LOWORD(wParam) == EndProgramId) {
            // The three ways out become two answers, so the caller has one value to compare.
            EndDialog(dialog, LOWORD(wParam) == EndProgramId ? EndProgramId : IDOK);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace

program::ErrorReportChoice ShowErrorReport(HWND owner, const std::string& text) {
    DialogTemplate report(L"ternak");
    report.Item(SS_ICON, IconId, L"STATIC", L"");
    // SS_NOPREFIX shows an ampersand in the error text as it is, instead of underlining the
    // character after it.
    report.Item(SS_LEFT | SS_NOPREFIX, TextId, L"STATIC", platform::WideFromUtf8(text));
    report.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, L"BUTTON",
                platform::WideFromUtf8(std::string(program::GoOnButtonText)));
    report.Item(BS_PUSHBUTTON | WS_TABSTOP, EndProgramId, L"BUTTON",
                platform::WideFromUtf8(std::string(program::EndProgramButtonText)));
    ReportState state;
    const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), report.Data(), owner,
                                                   ReportProc, reinterpret_cast<LPARAM>(&state));
    DeleteObject(state.font);
    // Any other answer goes on, including that of a dialog which could not be opened.
    return answer == EndProgramId ? program::ErrorReportChoice::EndProgram
                                  : program::ErrorReportChoice::GoOn;
}

} // namespace ternak::win32ui
