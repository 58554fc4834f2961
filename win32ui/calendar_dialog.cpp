/*
 * Shows a modal month calendar and returns the day picked in it. PickDate builds the template in
 * memory and passes a Choice on its own stack as the dialog's creation parameter. CalendarProc
 * keeps that pointer, selects the initial day and calls LayOut, since the calendar can be measured
 * only once it exists. OK writes the selected day into the Choice; cancelling leaves it alone, so
 * the initial date comes back.
 */
#include "win32ui/calendar_dialog.h"

#include "win32ui/dialog_placement.h"
#include "win32ui/dialog_template.h"

#include <algorithm>

#include <commctrl.h>

namespace ternak::win32ui {
namespace {

constexpr int CalendarId = 1000;

SYSTEMTIME SystemTimeOf(Date date) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(static_cast<int>(date.year()));
    time.wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
    time.wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
    return time;
}

Date DateOf(const SYSTEMTIME& time) {
    return Date{std::chrono::year{time.wYear}, std::chrono::month{time.wMonth},
                std::chrono::day{time.wDay}};
}

struct Choice {
    Date date;
};

// Works from the calendar outwards: its size gives the column's width, the buttons go below at the
// right edge, and the dialog's size is the sum of it all.
void LayOut(HWND dialog) {
    HWND calendar = GetDlgItem(dialog, CalendarId);
    RECT needed{};
    MonthCal_GetMinReqRect(calendar, &needed);
    // The today line may be wider than the month; the border lies outside what the month needs.
    needed.right =
        std::max<LONG>(needed.right, static_cast<LONG>(MonthCal_GetMaxTodayWidth(calendar)));
    RECT outer{};
    RECT inner{};
    GetWindowRect(calendar, &outer);
    GetClientRect(calendar, &inner);
    // The client rectangle starts at zero, so its right and bottom are the client's width and
    // height.
    const int borderWidth = (outer.right - outer.left) - inner.right;
    const int borderHeight = (outer.bottom - outer.top) - inner.bottom;
    // 4 by 8 dialog units are one base unit of the dialog's font. Where that is 6 by 13 pixels,
    // the margin is 12 and a button is 75 by 22.
    RECT unit{0, 0, 4, 8};
    MapDialogRect(dialog, &unit);
    const int margin = unit.right * 2;
    const int buttonWidth = unit.right * 50 / 4;
    const int buttonHeight = unit.bottom * 14 / 8;
    const int width = std::max<int>(needed.right + borderWidth, 2 * buttonWidth + margin);
    const int height = needed.bottom + borderHeight;
    MoveWindow(calendar, margin, margin, width, height, FALSE);
    const int buttonsTop = margin * 2 + height;
    const int right = margin + width;
    MoveWindow(GetDlgItem(dialog, IDCANCEL), right - buttonWidth, buttonsTop, buttonWidth,
               buttonHeight, FALSE);
    MoveWindow(GetDlgItem(dialog, IDOK), right - 2 * buttonWidth - margin / 2, buttonsTop,
               buttonWidth, buttonHeight, FALSE);
    SizeAndCentre(dialog, right + margin, buttonsTop + buttonHeight + margin);
}

INT_PTR CALLBACK CalendarProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // WM_COMMAND does not carry this pointer, so it is kept with the dialog.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const SYSTEMTIME initial = SystemTimeOf(reinterpret_cast<Choice*>(lParam)->date);
        MonthCal_SetCurSel(GetDlgItem(dialog, CalendarId), &initial);
        LayOut(dialog);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            SYSTEMTIME chosen{};
            // When the selection cannot be read, the date stays as it was passed in.
            if (MonthCal_GetCurSel(GetDlgItem(dialog, CalendarId), &chosen)) {
                reinterpret_cast<Choice*>(GetWindowLongPtrW(dialog, DWLP_USER))->date =
                    DateOf(chosen);
            }
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace

Date PickDate(HWND owner, Date initial) {
    DialogTemplate design(L"Выбор даты");
    design.Item(WS_TABSTOP | WS_BORDER, CalendarId, MONTHCAL_CLASSW, L"");
    design.Item(WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, L"BUTTON", L"&ОК");
    design.Item(WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, L"BUTTON", L"Отмена");
    Choice choice{initial};
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), design.Data(), owner, CalendarProc,
                            reinterpret_cast<LPARAM>(&choice));
    return choice.date;
}

} // namespace ternak::win32ui
