#pragma once

#include "events/event_table.h"
#include "program/grid_columns.h"
#include "program/reminder_program.h"

#include <optional>

#include <windows.h>

#include <commctrl.h>

namespace ternak::win32ui {

// The program's events shown and edited in a report-mode list view. Row 0 of the table is the
// list's header; the grid has a current cell, framed; the next-date column cannot be typed into;
// rows flagged exactly "Нет" are grey; the active flag is chosen with a drop-down list laid over
// its cell; the context menu runs the row operations on the current row and imports and exports
// calendars. What any of that does to the events is the program's.
class EventGrid {
public:
    // `area` in `parent`'s client coordinates; the columns as the design has them at the
    // window's scale, widened for their texts in `font`.
    EventGrid(program::ReminderProgram& program, HWND parent, const RECT& area, HFONT font,
              const program::ColumnWidths& scaledDesign, int scaledColumnsWidth);
    EventGrid(const EventGrid&) = delete;
    EventGrid& operator=(const EventGrid&) = delete;

    HWND Handle() const { return list_; }
    // Shows the table anew after the program changed it.
    void ShowTableChanges();
    // Makes that cell of the table the current one, as the user's selection does.
    void SelectCell(int row, int column);
    int CurrentRow() const { return currentRow_; }
    int CurrentColumn() const { return currentColumn_; }
    // A cell editor is open: what the user types there is not in the table yet.
    bool Editing() const { return editor_ != nullptr; }
    // Writes what the open cell editor holds, closes it and ends its edit, as the program ends.
    void FinishOpenEdit();
    // Writes what the open cell editor holds and closes it, without the end of its edit: the save
    // that follows puts the table in order.
    void WriteOpenEdit();
    // The list view's notifications, which its parent passes on; nothing for those it leaves to
    // the list view.
    std::optional<LRESULT> Notify(const NMHDR& header);

private:
    static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self);
    static LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self);
    static LRESULT CALLBACK ChooserEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self);
    std::optional<LRESULT> ListMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> KeyDown(WPARAM key);
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw) const;
    void FillDisplayText(NMLVDISPINFOW& info) const;

    // The cell under a point of the list's client area.
    std::optional<std::pair<int, int>> CellAt(POINT point) const;
    RECT CellRect(int row, int column) const;
    // The current cell moves to (row, column): the editing rule and the chooser follow.
    void MoveTo(int row, int column);
    void InvalidateRow(int row) const;
    // The program put the current row's event from row `from` to row `to`: the current cell goes
    // with it.
    void FollowEvent(int from, int to);

    void BeginEdit(std::optional<wchar_t> firstCharacter);
    void EndEdit(bool keep);
    // Closes the open cell editor, its text written when `keep`: the row it was in, if any.
    std::optional<int> CloseEditor(bool keep);

    void OfferChooser();
    void CommitChooser(bool fromList);

    void ShowMenu(POINT at);
    void EnableMenuItems();

    program::ReminderProgram& program_;
    HWND list_;
    HWND chooser_;
    HWND editor_ = nullptr;
    HMENU menu_;
    HFONT font_;
    HIMAGELIST rowHeight_;
    int currentRow_ = 1;
    int currentColumn_ = 0;
    std::optional<EventTable::RowId> editedRow_;
    int editedColumn_ = 0;
    // The flag cell the chooser covers, while it is shown.
    std::optional<EventTable::RowId> chooserRow_;
    // Putting the current cell back is no selection of the user's: the chooser stays hidden.
    bool showingAnew_ = false;
};

} // namespace ternak::win32ui
