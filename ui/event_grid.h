#pragma once

#include "common/errors.h"
#include "events/dates.h"
#include "events/event_table.h"

#include <functional>
#include <optional>

#include <QPersistentModelIndex>
#include <QTableView>

class QAction;
class QMenu;

namespace ternak::ui {

class EventTableModel;
class FlagChooser;

// StringGrid1: the event table shown and edited in the main window. Row 0 of the table is the
// grid's header; the next-date column cannot be typed into; rows flagged exactly "Нет" are grey;
// the active flag is chosen with the chooser ComboBox1 laid over its cell; the context menu runs
// the row operations on the current row.
class EventGrid : public QTableView {
    Q_OBJECT
public:
    // What the grid needs from the window around it.
    struct Services {
        std::function<DateContext()> dates;            // today and the date format, when asked
        std::function<Date(Date initial)> pickDate;    // CalendarDialog1
        std::function<void(const Error&)> reportError; // the standard error report
    };

    EventGrid(EventTable& table, Services services, QWidget* parent = nullptr);
    ~EventGrid() override;

    // Shows the table anew after it was changed elsewhere (loading, the update cycle, saving).
    void ShowTableChanges();

    // Still the public slot, next to the overload below.
    using QTableView::edit;

signals:
    // The user changed the events: DataChanged := true.
    void eventsChangedByUser();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    using RowOperation = std::function<void(int row, bool& dataChanged)>;

    void SetUpColumns();
    void BuildMenu();
    QAction* AddMenuItem(const char* name, const QString& caption, const RowOperation& operation);
    void UpdateMenuItems();
    // Runs the operation on a table row, reports what it changed and how it failed, and shows
    // the table anew.
    void RunRowOperation(int row, const RowOperation& operation);

    void OpenChooser(const QModelIndex& cell);
    void PlaceChooser();
    void CommitChooser(const QString& choice);
    void HideChooser();

    // An edited row that has a name but no flag becomes active, and the table is brought into
    // shape.
    void FinishEdit(EventTable::RowId edited);
    void AppendRowBelowText();

    // The table row of the current cell; RowCount() when there is none.
    int CurrentRow() const;
    // Shows the table anew with the current cell at that table row and column, or as near as
    // the table allows.
    void ShowTableAt(int row, int column);

    EventTable& table_;
    Services services_;
    EventTableModel* model_;
    FlagChooser* chooser_;
    QMenu* menu_ = nullptr;
    QAction* doneItem_ = nullptr;
    QAction* closeItem_ = nullptr;
    QAction* reopenItem_ = nullptr;
    QPersistentModelIndex chooserCell_;
    std::optional<EventTable::RowId> editedRow_;
    bool showingAnew_ = false;
};

} // namespace ternak::ui
