/*
 * Builds the sync dialog from a template in memory, runs it modally and returns what was entered.
 * AskSyncSettings keeps an Answer on its stack and passes its address to SyncDialogProc, which
 * fills the fields from `current` and writes `chosen` on OK. The controls get their places in
 * LayOut, once their texts exist to be measured, so the dialog fits its labels whatever their
 * length.
 */
#include "win32ui/sync_dialog.h"

#include "platform/system/windows_text.h"
#include "program/sync_dialog_texts.h"
#include "win32ui/control_ids.h"
#include "win32ui/dialog_placement.h"
#include "win32ui/dialog_template.h"
#include "win32ui/text_extent.h"
#include "win32ui/window_text.h"

#include <algorithm>

namespace ternak::win32ui {
namespace {

namespace ids = control_ids;
using platform::WideFromUtf8;

struct Field {
    int label;
    int edit;
};

// LayOut stacks the rows in this order, from the top down.
constexpr Field Fields[] = {{ids::SyncAddressLabel, ids::SyncAddressEdit},
                            {ids::SyncUserLabel, ids::SyncUserEdit},
                            {ids::SyncPasswordLabel, ids::SyncPasswordEdit}};

// In dialog units, as the system's dialogs are spaced.
constexpr int Margin = 7;
constexpr int Gap = 4;
// A calendar's address reads whole in it, a server's path included.
constexpr int EditWidth = 250;
constexpr int EditHeight = 14;
constexpr int ButtonWidth = 50;
constexpr int ButtonHeight = 14;

// Shared by AskSyncSettings and the dialog procedure. `current` is only a reference, valid because
// the modal call ends before the caller's values go; `chosen` stays empty unless OK is pressed.
struct Answer {
    const program::SyncDialogValues& current;
    std::optional<program::SyncDialogValues> chosen;
};

// The labels in a column of their own, their edit boxes beside them, the note across below and
// the buttons at the right under it.
void LayOut(HWND dialog) {
    // Four units across and eight down are the dialog font's base width and height, so the mapped
    // rectangle holds both in pixels. With a base width of 7, x(250) is 1750 / 4 = 437.5, which
    // MulDiv rounds to 438.
    RECT unit{0, 0, 4, 8};
    MapDialogRect(dialog, &unit);
    const auto x = [&unit](int units) { return MulDiv(units, unit.right, 4); };
    const auto y = [&unit](int units) { return MulDiv(units, unit.bottom, 8); };
    const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    const auto item = [dialog](int id) { return GetDlgItem(dialog, id); };

    int labelWidth = 0;
    for (const Field& field : Fields) {
        // The limit is far wider than a label, so none is broken and the widest sets the column
        // for all rows.
        labelWidth = std::max<int>(labelWidth, TextExtent(item(field.label), font, 10000).cx);
    }
    const int left = x(Margin);
    const int editLeft = left + labelWidth + x(Gap);
    const int right = editLeft + x(EditWidth);
    int top = y(Margin);
    for (const Field& field : Fields) {
        const int labelHeight = TextExtent(item(field.label), font, labelWidth).cy;
        // Centres the label on its edit box: a label 16 pixels high beside a box of 24 starts 4
        // pixels lower.
        MoveWindow(item(field.label), left, top + (y(EditHeight) - labelHeight) / 2, labelWidth,
                   labelHeight, FALSE);
        MoveWindow(item(field.edit), editLeft, top, x(EditWidth), y(EditHeight), FALSE);
        top += y(EditHeight) + y(Gap);
    }
    top += y(Gap);
    // The note wraps at the full width of the rows, so its height is known only after the columns
    // are, and the buttons follow from it.
    const int noteHeight = TextExtent(item(ids::SyncNote), font, right - left).cy;
    MoveWindow(item(ids::SyncNote), left, top, right - left, noteHeight, FALSE);
    top += noteHeight + y(Margin);
    MoveWindow(item(IDCANCEL), right - x(ButtonWidth), top, x(ButtonWidth), y(ButtonHeight), FALSE);
    // Placed from the right edge: in dialog units OK starts 50 + 50 + 4 = 104 before it and ends 4
    // short of Cancel.
    MoveWindow(item(IDOK), right - 2 * x(ButtonWidth) - x(Gap), top, x(ButtonWidth),
               y(ButtonHeight), FALSE);
    SizeAndCentre(dialog, right + x(Margin), top + y(ButtonHeight) + y(Margin));
}

INT_PTR CALLBACK SyncDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // Kept in the dialog itself, as later messages do not carry the pointer.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const auto& current = reinterpret_cast<Answer*>(lParam)->current;
        SetText(GetDlgItem(dialog, ids::SyncAddressEdit), current.address);
        SetText(GetDlgItem(dialog, ids::SyncUserEdit), current.user);
        LayOut(dialog);
        return TRUE; // the keys go to the address
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // The texts are read before EndDialog, while the edit boxes still exist.
            reinterpret_cast<Answer*>(GetWindowLongPtrW(dialog, DWLP_USER))->chosen =
                program::SyncDialogValues{TextOf(GetDlgItem(dialog, ids::SyncAddressEdit)),
                                          TextOf(GetDlgItem(dialog, ids::SyncUserEdit)),
                                          TextOf(GetDlgItem(dialog, ids::SyncPasswordEdit))};
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        // Escape and the close box arrive here too, as the dialog manager sends IDCANCEL for them.
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    // FALSE leaves the message to the dialog manager's own handling.
    return FALSE;
}

} // namespace

std::optional<program::SyncDialogValues> AskSyncSettings(HWND owner,
                                                         const program::SyncDialogValues& current) {
    const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    DialogTemplate design(WideFromUtf8(program::SyncDialogTitle));
    // SS_NOPREFIX shows an "&" as it is, which matches how TextExtent measures it.
    design.Item(SS_LEFT | SS_NOPREFIX, ids::SyncAddressLabel, L"STATIC",
                WideFromUtf8(program::SyncAddressLabel));
    design.Item(edit, ids::SyncAddressEdit, L"EDIT", L"");
    design.Item(SS_LEFT | SS_NOPREFIX, ids::SyncUserLabel, L"STATIC",
                WideFromUtf8(program::SyncUserLabel));
    design.Item(edit, ids::SyncUserEdit, L"EDIT", L"");
    design.Item(SS_LEFT | SS_NOPREFIX, ids::SyncPasswordLabel, L"STATIC",
                WideFromUtf8(program::SyncPasswordLabel));
    design.Item(edit | ES_PASSWORD, ids::SyncPasswordEdit, L"EDIT", L"");
    design.Item(SS_LEFT | SS_NOPREFIX, ids::SyncNote, L"STATIC",
                WideFromUtf8(program::SyncDialogNote));
    design.Item(WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, L"BUTTON",
                WideFromUtf8(program::SyncOkButton));
    design.Item(WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, L"BUTTON",
                WideFromUtf8(program::SyncCancelButton));
    Answer answer{current, std::nullopt};
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), design.Data(), owner, SyncDialogProc,
                            reinterpret_cast<LPARAM>(&answer));
    // Still empty when the dialog could not be created, which a caller sees as a cancel.
    return answer.chosen;
}

} // namespace ternak::win32ui
