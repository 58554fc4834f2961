#pragma once

#include "events/event_table.h"
#include "program/reminder_program.h"

#include <optional>

#include <QPersistentModelIndex>
#include <QTableView>

class QAction;
class QMenu;

namespace ternak::qtui {

class EventTableModel;
class FlagChooser;

// The program's events shown and edited in the main window. Row 0 of the table is the grid's
// header; the next-date column cannot be typed into; rows flagged exactly "Нет" are grey; the
// active flag is chosen with a chooser laid over its cell; the context menu runs the row
// operations on the current row and imports and exports calendars. What any of that does to the
// events is the program's.
class EventGrid : public QTableView {
    Q_OBJECT
public:
    explicit EventGrid(program::ReminderProgram& program, QWidget* parent = nullptr);
    ~EventGrid() override;

    // Shows the table anew after the program changed it.
    void ShowTableChanges();
    // Makes that cell of the table the current one.
    void SelectCell(int row, int column);
    // A cell editor is open: what the user types there is not in the table yet.
    bool Editing() const { return state() == EditingState; }
    // Writes what the open cell editor holds, closes it and ends its edit at once, as the
    // program ends.
    void FinishOpenEdit();
    // Writes what the open cell editor holds and closes it, without the end of its edit: the save
    // that follows puts the table in order.
    void WriteOpenEdit();

    // Still the public slot, next to the overload below.
    using QTableView::edit;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void SetUpColumns();
    void BuildMenu();
    QAction* AddMenuItem(const char* name, const QString& caption, program::RowOperation operation);
    void UpdateMenuItems();

    // Lays the chooser over the cell when the program gives it one.
    void OfferChooser(const QModelIndex& cell);
    void PlaceChooser();
    void CommitChooser(const QString& choice);
    void HideChooser();

    // The row of the cell editor that was open, its text written.
    std::optional<EventTable::RowId> CloseOpenEdit();
    void FinishEdit(EventTable::RowId edited);
    void AppendRowBelowText();

    // Tab moves from cell to cell; with Ctrl, after the last cell and before the first it leaves
    // the grid for the window's next or previous control.
    bool TabLeaves(const QKeyEvent& key, bool forward);
    void LeaveGrid(bool forward);

    // The table row of the current cell; RowCount() when there is none.
    int CurrentRow() const;
    // Shows the table anew with the current cell at that table row and column, or as near as
    // the table allows.
    void ShowTableAt(int row, int column);
    // The program put the current row's event from table row `from` to row `to`: the current
    // cell goes with it.
    void FollowEvent(int from, int to);

    program::ReminderProgram& program_;
    EventTableModel* model_;
    FlagChooser* chooser_;
    QMenu* menu_ = nullptr;
    QAction* doneItem_ = nullptr;
    QAction* closeItem_ = nullptr;
    QAction* reopenItem_ = nullptr;
    QAction* nextDateItem_ = nullptr;
    QAction* deleteItem_ = nullptr;
    QPersistentModelIndex chooserCell_;
    std::optional<EventTable::RowId> editedRow_;
    bool showingAnew_ = false;
};

} // namespace ternak::qtui
