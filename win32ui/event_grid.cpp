/*
 * Shows the event table in a virtual list view and turns keys, clicks and menu choices into calls
 * on ReminderProgram. The list stores no texts: it asks for them through Notify as it draws, so a
 * changed table needs a new row count and a repaint. Table row 0 is the header, hence list item n
 * is table row n + 1. One cell is current; MoveTo changes it. A text editor or the flag chooser
 * may lie over a cell, and both remember their event by row id, because rows can move while they
 * are open.
 */
#include "win32ui/event_grid.h"

#include "platform/system/windows_text.h"
#include "program/sync_dialog_texts.h"
#include "win32ui/control_ids.h"
#include "win32ui/window_text.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <utility>
#include <windowsx.h>

namespace ternak::win32ui {
namespace {

constexpr COLORREF InactiveRowColor = RGB(239, 239, 239);
// An edit that lost the focus ends once the focus has settled.
constexpr UINT EndEditMessage = WM_APP + 1;
// One id is enough: a subclass is told apart by its procedure together with its id.
constexpr UINT_PTR SubclassId = 1;

// One line of the menu. The same table fills the menu and finds the operation for a chosen
// command, so a new row operation needs its entry only here.
struct MenuEntry {
    int id;
    const wchar_t* caption; // nullptr: a separator
    program::RowOperation operation;
};

constexpr MenuEntry MenuEntries[] = {
    {control_ids::NewEventItem, L"Новое событие", program::RowOperation::Insert},
    {0, nullptr, {}},
    {control_ids::NextDateItem, L"Изменить дату следующего запуска",
     program::RowOperation::ChangeNextDate},
    {0, nullptr, {}},
    {control_ids::DoneItem, L"Выполнено", program::RowOperation::MarkDone},
    {control_ids::CloseItem, L"Закрыть", program::RowOperation::Close},
    {control_ids::ReopenItem, L"В работу", program::RowOperation::Reopen},
    {0, nullptr, {}},
    {control_ids::DeleteItem, L"Удалить", program::RowOperation::Delete},
};

// The chooser is filled in this order and is not sorted, so its item numbers are indexes into this
// array.
const wchar_t* const ChooserItems[] = {L"Да", L"Нет"};

void EnableItem(HMENU menu, int id, bool enabled) {
    EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// Left and Right are missing because they move the caret within the chooser's text.
bool MovesBetweenCells(WPARAM key) {
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        return true;
    default:
        return false;
    }
}

} // namespace

// The order matters: the list gets its font before texts are measured, the chooser must exist
// before the rows can take its height, and ListProc is attached once the parts that ListMessage
// uses are there.
EventGrid::EventGrid(program::ReminderProgram& program, HWND parent, const RECT& area, HFONT font,
                     const program::ColumnWidths& scaledDesign, int scaledColumnsWidth)
    : program_(program), menu_(CreatePopupMenu()), font_(font) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    list_ =
        CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                            LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                        area.left, area.top, area.right - area.left, area.bottom - area.top, parent,
                        reinterpret_cast<HMENU>(control_ids::EventGrid), instance, nullptr);
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
    // The header and the cells keep about six edges' width around their text.
    const int textPadding = 6 * GetSystemMetrics(SM_CXEDGE);
    program::ColumnWidths needed{};
    for (int column = 0; column < EventColumnCount; ++column) {
        std::wstring caption = platform::WideFromUtf8(program_.Table().Cells(column, 0));
        needed[static_cast<std::size_t>(column)] =
            ListView_GetStringWidth(list_, caption.c_str()) + textPadding;
        LVCOLUMNW header{};
        header.mask = LVCF_TEXT | LVCF_SUBITEM;
        header.pszText = caption.data();
        header.iSubItem = column;
        ListView_InsertColumn(list_, column, &header);
    }
    const std::wstring widestDate =
        platform::WideFromUtf8(program::WidestDateText(program_.UserDateFormat()));
    // The date column must hold its caption and the widest date, whichever is wider: 90 and 70
    // give 90.
    needed[ColNextDate] = std::max(
        needed[ColNextDate], ListView_GetStringWidth(list_, widestDate.c_str()) + textPadding);
    const program::ColumnWidths widths =
        program::FitColumnWidths(scaledDesign, scaledColumnsWidth, needed);
    // A second pass, since fitting the widths needs the minimum of all columns at once.
    for (int column = 0; column < EventColumnCount; ++column) {
        ListView_SetColumnWidth(list_, column, widths[static_cast<std::size_t>(column)]);
    }

    // As a child of the list, the chooser is placed in the same coordinates as the cells, and its
    // notifications arrive in ListMessage. It is created hidden, and OfferChooser shows it.
    chooser_ = CreateWindowExW(
        0, WC_COMBOBOXW, L"", WS_CHILD | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, 0, 100,
        200, list_, reinterpret_cast<HMENU>(control_ids::FlagChooser), instance, nullptr);
    SendMessageW(chooser_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const wchar_t* item : ChooserItems) {
        SendMessageW(chooser_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    // In a drop-down combo box the inner edit control has the focus and gets the keys, so that is
    // the window to subclass.
    if (HWND chooserEdit = GetWindow(chooser_, GW_CHILD)) {
        SetWindowSubclass(chooserEdit, ChooserEditProc, SubclassId,
                          reinterpret_cast<DWORD_PTR>(this));
    }
    // Every row is as high as the chooser that covers a flag cell; a list view takes its row
    // height from its small images.
    RECT chooserFrame{};
    GetWindowRect(chooser_, &chooserFrame);
    const int chooserHeight = chooserFrame.bottom - chooserFrame.top;
    rowHeight_ = ImageList_Create(1, chooserHeight, ILC_COLOR, 1, 0);
    ListView_SetImageList(list_, rowHeight_, LVSIL_SMALL);
    // The grid lines may add to a row what the images ask: measured on one row and taken off.
    ListView_SetItemCountEx(list_, 1, LVSICF_NOSCROLL);
    RECT row{};
    ListView_GetItemRect(list_, 0, &row, LVIR_BOUNDS);
    // With a chooser 24 high and a measured row of 25, one pixel is extra, and the images are made
    // again 23 high.
    if (const int extra = row.bottom - row.top - chooserHeight; extra > 0) {
        // Detached before it is destroyed. The list view destroys the image list it still holds at
        // its own end, but not one that was replaced.
        ListView_SetImageList(list_, nullptr, LVSIL_SMALL);
        ImageList_Destroy(rowHeight_);
        rowHeight_ = ImageList_Create(1, chooserHeight - extra, ILC_COLOR, 1, 0);
        ListView_SetImageList(list_, rowHeight_, LVSIL_SMALL);
    }

    for (const MenuEntry& entry : MenuEntries) {
        if (entry.caption == nullptr) {
            AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(entry.id), entry.caption);
        }
    }
    AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu_, MF_STRING, control_ids::ImportItem, L"Импорт событий…");
    AppendMenuW(menu_, MF_STRING, control_ids::ExportItem, L"Экспорт событий…");
    AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu_, MF_STRING, control_ids::SyncNowItem,
                platform::WideFromUtf8(program::SyncNowItem).c_str());
    AppendMenuW(menu_, MF_STRING, control_ids::SyncSettingsItem,
                platform::WideFromUtf8(program::SyncSettingsItem).c_str());
    // The windows keep a plain pointer to this object, so it must stay at its address while they
    // exist.
    SetWindowSubclass(list_, ListProc, SubclassId, reinterpret_cast<DWORD_PTR>(this));
    ShowTableChanges();
}

// Brings the view in line with a table that has changed. An open chooser is dropped, not
// committed: its row is forgotten first, so the loss of focus that follows finds nothing to write.
void EventGrid::ShowTableChanges() {
    chooserRow_.reset();
    if (GetFocus() == chooser_ || IsChild(chooser_, GetFocus())) {
        SetFocus(list_);
    }
    ShowWindow(chooser_, SW_HIDE);
    const int rows = program_.Table().RowCount() - 1;
    ListView_SetItemCountEx(list_, std::max(rows, 0), LVSICF_NOSCROLL);
    if (rows < 1) {
        // No event: the operations that insert one do it below the header.
        currentRow_ = 1;
    } else {
        // While this flag is set, MoveTo does not open the chooser, which would take the focus
        // without the user having chosen the cell.
        showingAnew_ = true;
        // A current row that no longer exists becomes the last one: with 5 events, row 8 turns
        // into row 5.
        MoveTo(std::clamp(currentRow_, 1, rows), currentColumn_);
        showingAnew_ = false;
    }
    InvalidateRect(list_, nullptr, TRUE);
}

// Opens the chooser, and with it moves the focus, when the program offers a choice for the cell.
void EventGrid::SelectCell(int row, int column) {
    MoveTo(row, column);
}

void EventGrid::FinishOpenEdit() {
    EndEdit(true);
}

// Makes a cell the current one. The target is clamped, so callers can ask for a row or column too
// far: Up in row 1 stays in row 1. Without events nothing happens.
void EventGrid::MoveTo(int row, int column) {
    const int rows = program_.Table().RowCount() - 1;
    if (rows < 1) {
        return;
    }
    row = std::clamp(row, 1, rows);
    column = std::clamp(column, 0, EventColumnCount - 1);
    // The chooser goes with its cell: moving away commits it.
    if (chooserRow_ && (row != currentRow_ || column != currentColumn_)) {
        CommitChooser(false);
    }
    // The old row is repainted to lose its frame, and the new one below to get it.
    InvalidateRow(currentRow_);
    currentRow_ = row;
    currentColumn_ = column;
    // The current cell is framed. The list holds no focused item, whose rectangle would mark the
    // row's first cell besides: the grid moves between the rows itself.
    ListView_SetItemState(list_, row - 1, LVIS_SELECTED, LVIS_SELECTED);
    ListView_EnsureVisible(list_, row - 1, FALSE);
    InvalidateRow(row);
    // A chooser still open here belongs to this same cell; offering it again would throw away what
    // was typed.
    if (!showingAnew_ && !chooserRow_) {
        OfferChooser();
    }
}

// The header has no list item, and a row the list does not hold yields no rectangle; both are
// skipped.
void EventGrid::InvalidateRow(int row) const {
    RECT bounds{};
    if (row >= 1 && ListView_GetItemRect(list_, row - 1, &bounds, LVIR_BOUNDS)) {
        InvalidateRect(list_, &bounds, TRUE);
    }
}

// In the list's client coordinates, for a table row of 1 or more.
RECT EventGrid::CellRect(int row, int column) const {
    RECT cell{};
    ListView_GetSubItemRect(list_, row - 1, column, LVIR_BOUNDS, &cell);
    if (column == 0) {
        // The first column's bounds are the whole row's.
        cell.right = cell.left + ListView_GetColumnWidth(list_, 0);
    }
    return cell;
}

std::optional<std::pair<int, int>> EventGrid::CellAt(POINT point) const {
    LVHITTESTINFO hit{};
    hit.pt = point;
    if (ListView_SubItemHitTest(list_, &hit) < 0 || hit.iItem < 0) {
        return std::nullopt;
    }
    return std::pair(hit.iItem + 1, hit.iSubItem);
}

// Opens an edit control over the current cell. Typing a character starts with just that character;
// otherwise the cell's text is shown, all selected. Nothing opens over an existing editor, in a
// column that is not editable, or without events: row 1 is then not below a row count of 1.
void EventGrid::BeginEdit(std::optional<wchar_t> firstCharacter) {
    if (editor_ != nullptr || !program::ReminderProgram::CellEditable(currentColumn_) ||
        currentRow_ >= program_.Table().RowCount()) {
        return;
    }
    const RECT cell = CellRect(currentRow_, currentColumn_);
    // The id finds the event again even if its row has moved by the time the edit ends.
    editedRow_ = program_.Table().IdOfRow(currentRow_);
    editedColumn_ = currentColumn_;
    editor_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, cell.left,
                              cell.top, cell.right - cell.left, cell.bottom - cell.top, list_,
                              reinterpret_cast<HMENU>(control_ids::CellEditor),
                              GetModuleHandleW(nullptr), nullptr);
    SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (firstCharacter) {
        const wchar_t text[] = {*firstCharacter, L'\0'};
        SetWindowTextW(editor_, text);
        // Puts the caret behind the first character, so that the next one follows it.
        SendMessageW(editor_, EM_SETSEL, 1, 1);
    } else {
        SetText(editor_, program_.Table().Cells(currentColumn_, currentRow_));
        SendMessageW(editor_, EM_SETSEL, 0, -1);
    }
    // Attached before the editor gets the focus, so that EditorProc sees its first key and its
    // loss of focus.
    SetWindowSubclass(editor_, EditorProc, SubclassId, reinterpret_cast<DWORD_PTR>(this));
    ShowWindow(editor_, SW_SHOW);
    SetFocus(editor_);
}

// Closes the editor and reports the end of the edit, also when `keep` is false and the text is
// discarded. Without an open editor, or when its event is gone, nothing is reported, so a repeated
// call has no effect.
void EventGrid::EndEdit(bool keep) {
    const std::optional<int> row = CloseEditor(keep);
    if (!row) {
        return;
    }
    const int from = currentRow_;
    FollowEvent(from, program_.EditFinished(*row, from));
}

// `from` is the event's row before an operation and `to` the row after it. No chooser opens on the
// way, since the user did not pick the cell.
void EventGrid::FollowEvent(int from, int to) {
    // The current cell stays with its event when the rows were put in order.
    if (to != from) {
        showingAnew_ = true;
        MoveTo(to, currentColumn_);
        showingAnew_ = false;
    }
}

// Writes the text as EndEdit does, but does not call EditFinished and leaves the current cell
// where it is.
void EventGrid::WriteOpenEdit() {
    CloseEditor(true);
}

// Takes the editor down and returns the row its event has now, or nothing. The members are emptied
// first: an end-of-edit message that the loss of focus posts later then no longer matches an open
// editor.
std::optional<int> EventGrid::CloseEditor(bool keep) {
    HWND editor = std::exchange(editor_, nullptr);
    if (editor == nullptr) {
        return std::nullopt;
    }
    // The text must be read before the window is destroyed.
    const std::string text = TextOf(editor);
    const EventTable::RowId edited = *std::exchange(editedRow_, std::nullopt);
    // The focus returns to the list only from the editor; if the user has moved it to another
    // control, it stays there.
    if (GetFocus() == editor) {
        SetFocus(list_);
    }
    DestroyWindow(editor);
    // An update while the editor was open may have moved the row.
    const std::optional<int> row = program_.Table().RowOfId(edited);
    if (row && keep && program_.CellTextWritten(*row, editedColumn_, text)) {
        InvalidateRow(*row);
    }
    return row;
}

// Lays the chooser over the current cell if the program gives a text for it; other cells are left
// without one.
void EventGrid::OfferChooser() {
    const std::optional<std::string> text = program_.CellSelected(currentRow_, currentColumn_);
    if (!text) {
        return;
    }
    // An item is chosen only by its exact text: "нет" chooses nothing.
    const std::wstring shown = platform::WideFromUtf8(*text);
    int chosen = -1;
    for (int item = 0; item < static_cast<int>(std::size(ChooserItems)); ++item) {
        if (shown == ChooserItems[item]) {
            chosen = item;
        }
    }
    // Selecting item -1 also clears the box's text, so the cell's own text is set afterwards.
    SendMessageW(chooser_, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    SetWindowTextW(chooser_, shown.c_str());
    const RECT cell = CellRect(currentRow_, currentColumn_);
    // Marks the chooser as open; CommitChooser does nothing while this is empty.
    chooserRow_ = program_.Table().IdOfRow(currentRow_);
    // The height is the closed box's and its list's together; the box sizes itself to its font.
    SetWindowPos(chooser_, HWND_TOP, cell.left, cell.top, cell.right - cell.left,
                 (cell.bottom - cell.top) * 4, SWP_SHOWWINDOW);
    SetFocus(chooser_);
}

// Writes the choice and closes the chooser. After a pick in the list the item is asked for by
// number, because the box's text is not yet updated at that notification; in the other cases the
// text in the box counts, typed or not.
void EventGrid::CommitChooser(bool fromList) {
    if (!chooserRow_) {
        return;
    }
    // Emptied at once: moving the focus below brings a notification that calls this method again,
    // and it must not commit twice.
    const EventTable::RowId flagRow = *std::exchange(chooserRow_, std::nullopt);
    std::string choice;
    if (fromList) {
        const auto item = static_cast<int>(SendMessageW(chooser_, CB_GETCURSEL, 0, 0));
        if (item >= 0 && item < static_cast<int>(std::size(ChooserItems))) {
            choice = platform::Utf8FromWide(ChooserItems[item]);
        }
    } else {
        choice = TextOf(chooser_);
    }
    // If the event was deleted meanwhile, nothing is written and the box just closes.
    if (const std::optional<int> row = program_.Table().RowOfId(flagRow);
        row && program_.ChooserCommitted(*row, choice)) {
        InvalidateRow(*row);
    }
    // The grid takes the focus first; focus the user put elsewhere stays there.
    if (GetFocus() == chooser_ || IsChild(chooser_, GetFocus())) {
        SetFocus(list_);
    }
    ShowWindow(chooser_, SW_HIDE);
}

// Takes screen coordinates. The list owns the menu, so its opening and its commands both arrive in
// ListMessage.
void EventGrid::ShowMenu(POINT at) {
    TrackPopupMenu(menu_, TPM_RIGHTBUTTON, at.x, at.y, 0, list_, nullptr);
}

// Runs each time the menu opens, so the states fit the row that is current then. Items not named
// here stay enabled.
void EventGrid::EnableMenuItems() {
    const RowActionState state = program_.RowActionsFor(currentRow_);
    EnableItem(menu_, control_ids::DoneItem, state.doneEnabled);
    EnableItem(menu_, control_ids::CloseItem, state.closeEnabled);
    EnableItem(menu_, control_ids::ReopenItem, state.reopenEnabled);
    EnableItem(menu_, control_ids::NextDateItem, state.eventEnabled);
    EnableItem(menu_, control_ids::DeleteItem, state.eventEnabled);
}

// Answers what the list sends to its parent window, which has to pass it on here. An empty result
// leaves the notification to the caller. The code tells which larger structure begins with this
// header, and replies are written into that structure.
std::optional<LRESULT> EventGrid::Notify(const NMHDR& header) {
    switch (header.code) {
    case LVN_GETDISPINFOW:
        FillDisplayText(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
        return 0;
    case NM_CUSTOMDRAW:
        return CustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
    case LVN_BEGINSCROLL:
        // The editor and the chooser do not scroll with the cells: they end first.
        EndEdit(true);
        CommitChooser(false);
        return 0;
    default:
        return std::nullopt;
    }
}

void EventGrid::FillDisplayText(NMLVDISPINFOW& info) const {
    if ((info.item.mask & LVIF_TEXT) == 0 || info.item.cchTextMax <= 0) {
        return;
    }
    const int row = info.item.iItem + 1;
    const int column = info.item.iSubItem;
    const EventTable& table = program_.Table();
    std::wstring text;
    // A row outside the table, as while the list's count lags behind, is shown empty.
    if (row < table.RowCount() && column >= 0 && column < table.ColCount()) {
        text = platform::WideFromUtf8(table.Cells(column, row));
    }
    // One character of the list's buffer is kept for the closing zero: a buffer of 260 takes 259
    // characters.
    const std::size_t length =
        std::min<std::size_t>(text.size(), static_cast<std::size_t>(info.item.cchTextMax - 1));
    std::wmemcpy(info.item.pszText, text.data(), length);
    info.item.pszText[length] = L'\0';
}

// Each answer asks for the next stage: first the items, then their cells, then a call after a cell
// is painted. The frame is drawn in that last one, on top of the text.
LRESULT EventGrid::CustomDraw(NMLVCUSTOMDRAW& draw) const {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        // Selection and focus do not change a cell's colour: the current cell is framed instead.
        draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const int row = static_cast<int>(draw.nmcd.dwItemSpec) + 1;
        const EventTable& table = program_.Table();
        const bool inactive = row < table.RowCount() && table.Cells(ColActive, row) == ActiveNo;
        // Both colours are set for every cell, because a value set for one cell would carry over
        // to the next.
        draw.clrTextBk = inactive ? InactiveRowColor : GetSysColor(COLOR_WINDOW);
        draw.clrText = GetSysColor(COLOR_WINDOWTEXT);
        draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
        return CDRF_NOTIFYPOSTPAINT;
    }
    case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM: {
        const int row = static_cast<int>(draw.nmcd.dwItemSpec) + 1;
        if (row == currentRow_ && draw.iSubItem == currentColumn_) {
            RECT cell = CellRect(row, currentColumn_);
            HBRUSH frame = GetSysColorBrush(COLOR_HIGHLIGHT);
            FrameRect(draw.nmcd.hdc, &cell, frame);
            // A second frame inside the first makes the border two pixels thick.
            InflateRect(&cell, -1, -1);
            FrameRect(draw.nmcd.hdc, &cell, frame);
        }
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

// Moves between cells in place of the list view's own keys. An empty result hands the key on to
// the list view.
std::optional<LRESULT> EventGrid::KeyDown(WPARAM key) {
    switch (key) {
    case VK_LEFT:
        MoveTo(currentRow_, currentColumn_ - 1);
        return 0;
    case VK_RIGHT:
        MoveTo(currentRow_, currentColumn_ + 1);
        return 0;
    case VK_UP:
        MoveTo(currentRow_ - 1, currentColumn_);
        return 0;
    case VK_DOWN:
        // The list must know of the appended row before MoveTo selects it and scrolls to it.
        if (program_.AppendsRowBelow(currentRow_, currentColumn_)) {
            program_.AppendEmptyRow();
            ListView_SetItemCountEx(list_, program_.Table().RowCount() - 1, LVSICF_NOSCROLL);
        }
        MoveTo(currentRow_ + 1, currentColumn_);
        return 0;
    case VK_PRIOR:
        // A page is one row less than fits, so one row stays in sight: 10 visible rows move by 9.
        // Even in a very low window it moves by 1.
        MoveTo(currentRow_ - std::max(ListView_GetCountPerPage(list_) - 1, 1), currentColumn_);
        return 0;
    case VK_NEXT:
        MoveTo(currentRow_ + std::max(ListView_GetCountPerPage(list_) - 1, 1), currentColumn_);
        return 0;
    case VK_HOME:
        MoveTo(1, currentColumn_);
        return 0;
    case VK_END:
        MoveTo(program_.Table().RowCount() - 1, currentColumn_);
        return 0;
    case VK_RETURN:
    case VK_F2:
        BeginEdit(std::nullopt);
        return 0;
    default:
        return std::nullopt;
    }
}

// Sees the list's messages before the list view does. A returned value ends the handling with that
// result, and an empty one lets ListProc pass the message on.
std::optional<LRESULT> EventGrid::ListMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        // Enter starts an edit here instead of pressing the window's default button.
        return DLGC_WANTARROWS | DLGC_WANTCHARS |
               (lParam != 0 && reinterpret_cast<const MSG*>(lParam)->message == WM_KEYDOWN &&
                        reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN
                    ? DLGC_WANTMESSAGE
                    : 0);
    case WM_KEYDOWN:
        return KeyDown(wParam);
    case WM_CHAR:
        // Control characters and 0x7F start no edit. No character is passed on, so the list view
        // does not search for rows by typed letters.
        if (wParam >= L' ' && wParam != 0x7F) {
            BeginEdit(static_cast<wchar_t>(wParam));
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Ends before the cell is looked up, because the end of an edit can put the rows in a new
        // order. The list view does not get the click, so the focus is set here too.
        EndEdit(true);
        SetFocus(list_);
        if (const auto cell = CellAt(at)) {
            MoveTo(cell->first, cell->second);
        }
        // The clicked row is current by now, so the menu's states and operations apply to it.
        if (message == WM_RBUTTONDOWN) {
            POINT screen = at;
            ClientToScreen(list_, &screen);
            ShowMenu(screen);
        }
        return 0;
    }
    case WM_RBUTTONUP:
        // The menu opened with the button's press.
        return 0;
    case WM_LBUTTONDBLCLK: {
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (const auto cell = CellAt(at)) {
            MoveTo(cell->first, cell->second);
            // A returned row means that the program has dealt with the double-click, and the
            // current cell follows the event there. Otherwise the cell is edited.
            if (const std::optional<int> eventRow =
                    program_.CellDoubleClicked(cell->first, cell->second)) {
                FollowEvent(cell->first, *eventRow);
            } else {
                BeginEdit(std::nullopt);
            }
        }
        return 0;
    }
    case WM_CONTEXTMENU: {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // These coordinates mark a request by the menu key or Shift+F10, which has no mouse
        // position.
        if (at.x == -1 && at.y == -1) {
            // From the keyboard: at the current cell.
            const RECT cell = CellRect(currentRow_, currentColumn_);
            at = {cell.left, cell.bottom};
            ClientToScreen(list_, &at);
        }
        ShowMenu(at);
        return 0;
    }
    case WM_INITMENUPOPUP:
        if (reinterpret_cast<HMENU>(wParam) == menu_) {
            EnableMenuItems();
            return 0;
        }
        return std::nullopt;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Picking an item commits the chooser and closes it, so the loss of focus that comes with
        // it finds nothing left to commit.
        if (id == control_ids::FlagChooser) {
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                CommitChooser(true);
            } else if (HIWORD(wParam) == CBN_KILLFOCUS) {
                CommitChooser(false);
            }
            return 0;
        }
        switch (id) {
        case control_ids::ImportItem: {
            // Noted before the call, so that the program and FollowEvent get the same row even if
            // the current one changes in between.
            const int from = currentRow_;
            FollowEvent(from, program_.ImportChosen(from));
            return 0;
        }
        case control_ids::ExportItem:
            program_.ExportChosen();
            return 0;
        case control_ids::SyncNowItem:
            program_.SyncChosen();
            return 0;
        case control_ids::SyncSettingsItem:
            program_.SyncSettingsChosen();
            return 0;
        default:
            break;
        }
        // Separators have no command and are skipped. Notifications of the cell editor match no
        // entry and are passed on.
        for (const MenuEntry& entry : MenuEntries) {
            if (entry.caption != nullptr && entry.id == id) {
                const int from = currentRow_;
                FollowEvent(from, program_.RowOperationChosen(entry.operation, from));
                return 0;
            }
        }
        return std::nullopt;
    }
    case WM_NOTIFY: {
        // A column's width changes under the editor or the chooser: they end first.
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        // The header is a child of the list and reports here. The message is still passed on, as
        // the list view does the resizing.
        if (header.code == HDN_BEGINTRACKW || header.code == HDN_BEGINTRACKA) {
            EndEdit(true);
            CommitChooser(false);
        }
        return std::nullopt;
    }
    case EndEditMessage:
        // The message was posted, so another editor or none may be open by now; only the one that
        // lost the focus is ended.
        if (reinterpret_cast<HWND>(wParam) == editor_) {
            EndEdit(true);
        }
        return 0;
    default:
        return std::nullopt;
    }
}

LRESULT CALLBACK EventGrid::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self) {
    // The last message of the window: the subclass is removed and the grid is no longer called.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, ListProc, SubclassId);
    } else if (const std::optional<LRESULT> result =
                   reinterpret_cast<EventGrid*>(self)->ListMessage(message, wParam, lParam)) {
        return *result;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK EventGrid::EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self) {
    auto& grid = *reinterpret_cast<EventGrid*>(self);
    switch (message) {
    case WM_GETDLGCODE:
        // Asks for all keys, so that Tab, Enter and Escape come here instead of moving between the
        // window's controls.
        return DLGC_WANTALLKEYS | DefSubclassProc(window, message, wParam, lParam);
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN:
            // EndEdit has destroyed this window, so the key must not go on to its default
            // handling.
            grid.EndEdit(true);
            return 0;
        case VK_ESCAPE:
            grid.EndEdit(false);
            return 0;
        case VK_UP:
        case VK_DOWN:
            // The edit ends and the grid moves on, appending a row below text.
            grid.EndEdit(true);
            // Sent as a key press, so that KeyDown decides about a new row just as it does without
            // an editor.
            SendMessageW(grid.list_, WM_KEYDOWN, wParam, lParam);
            return 0;
        case VK_TAB:
            grid.EndEdit(true);
            // A negative key state means Shift is held: Tab goes right, Shift+Tab left, and MoveTo
            // stops at the outer columns.
            grid.MoveTo(grid.currentRow_,
                        grid.currentColumn_ + (GetKeyState(VK_SHIFT) < 0 ? -1 : 1));
            return 0;
        default:
            break;
        }
        break;
    case WM_CHAR:
        // The key presses were handled above; their characters would only make a single-line edit
        // beep.
        if (wParam == L'\r' || wParam == L'\x1b' || wParam == L'\t') {
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        // Posted, since ending the edit here would destroy the window within its own focus
        // message. The handle goes along to show which editor is meant.
        PostMessageW(grid.list_, EndEditMessage, reinterpret_cast<WPARAM>(window), 0);
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, EditorProc, SubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK EventGrid::ChooserEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self) {
    auto& grid = *reinterpret_cast<EventGrid*>(self);
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DefSubclassProc(window, message, wParam, lParam);
    case WM_KEYDOWN:
        // Escape closes the chooser just as Enter does, with the text that stands in it.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            grid.CommitChooser(false);
            return 0;
        }
        // The keys that move between cells move on from here too, instead of switching the flag:
        // it changes only by a choice in the open list (Alt+Down) or by typing.
        if (MovesBetweenCells(wParam) &&
            SendMessageW(grid.chooser_, CB_GETDROPPEDSTATE, 0, 0) == 0) {
            // Committed first, so the list handles the key with the chooser already closed. While
            // the drop-down list is open this is skipped, and the keys move within it.
            grid.CommitChooser(false);
            SendMessageW(grid.list_, WM_KEYDOWN, wParam, lParam);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == L'\r' || wParam == L'\x1b') {
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, ChooserEditProc, SubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace ternak::win32ui
