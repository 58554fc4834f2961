#include "ui/event_grid.h"

#include "events/row_operations.h"
#include "ui/event_table_model.h"
#include "ui/flag_chooser.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>

namespace ternak::ui {
namespace {

constexpr std::array<int, EventColumnCount> ColumnWidths = {37, 43, 35, 49, 267, 68, 52};

} // namespace

EventGrid::EventGrid(EventTable& table, Services services, QWidget* parent)
    : QTableView(parent), table_(table), services_(std::move(services)),
      model_(new EventTableModel(table, this)), chooser_(new FlagChooser(viewport())) {
    setObjectName("StringGrid1");
    setModel(model_);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setShowGrid(true);
    verticalHeader()->hide();
    // One line per row, as high as the chooser that covers a flag cell.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(chooser_->sizeHint().height());
    SetUpColumns();
    BuildMenu();

    connect(model_, &EventTableModel::editedByUser, this, &EventGrid::eventsChangedByUser);
    connect(chooser_, &FlagChooser::committed, this, &EventGrid::CommitChooser);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &EventGrid::PlaceChooser);
    // A click on the current flag cell brings the chooser back after a commit hid it.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& cell) {
        if (cell.column() == ColActive && !chooser_->isVisible()) {
            OpenChooser(cell);
        }
    });
    ShowTableAt(1, 0);
}

// Closing the window on destruction takes the focus from an open chooser, which must not reach
// the grid that is half gone by then.
EventGrid::~EventGrid() {
    chooser_->disconnect(this);
}

void EventGrid::ShowTableChanges() {
    ShowTableAt(CurrentRow(), currentIndex().column());
}

bool EventGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!QTableView::edit(index, trigger, event)) {
        return false;
    }
    editedRow_ = table_.IdOfRow(EventTableModel::TableRowOf(index));
    return true;
}

void EventGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    // Qt closes editors on its way to another cell too; the rows are reordered once it got there.
    if (const auto edited = std::exchange(editedRow_, std::nullopt)) {
        QMetaObject::invokeMethod(
            this, [this, edited] { FinishEdit(*edited); }, Qt::QueuedConnection);
    }
}

void EventGrid::FinishEdit(EventTable::RowId edited) {
    const std::optional<int> row = table_.RowOfId(edited);
    if (!row) {
        return;
    }
    // The current cell stays with its event when the rows are reordered.
    const int column = currentIndex().column();
    const int currentRow = CurrentRow();
    const std::optional<EventTable::RowId> current =
        currentRow < table_.RowCount() ? std::optional(table_.IdOfRow(currentRow)) : std::nullopt;
    const auto showAnew = [&] {
        ShowTableAt(current ? table_.RowOfId(*current).value_or(currentRow) : currentRow, column);
    };
    try {
        if (!FinishRowEdit(table_, *row, services_.dates())) {
            return;
        }
    } catch (const Error& error) {
        showAnew();
        services_.reportError(error);
        return;
    }
    showAnew();
}

void EventGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Keys the chooser passes on can move the current cell away from under it.
    if (chooser_->isVisible() && chooserCell_ != current) {
        CommitChooser(chooser_->Choice());
    }
    if (!showingAnew_ && current.column() == ColActive) {
        OpenChooser(current);
    }
}

void EventGrid::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::MoveToNextLine)) {
        AppendRowBelowText();
    }
    QTableView::keyPressEvent(event);
}

// Moving down from the last row opens a new row, unless that last row is still empty.
void EventGrid::AppendRowBelowText() {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.row() != model_->rowCount() - 1 ||
        current.column() == ColNextDate) {
        return;
    }
    // What is typed in an open editor counts as written.
    if (state() == EditingState && focusWidget() != nullptr && focusWidget() != this) {
        commitData(focusWidget());
    }
    const int row = EventTableModel::TableRowOf(current);
    for (int column = 0; column < table_.ColCount(); ++column) {
        if (!table_.Cells(column, row).empty()) {
            model_->AppendEmptyRow();
            return;
        }
    }
}

void EventGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (!cell.isValid() || cell.column() != ColNextDate) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    RunRowOperation(EventTableModel::TableRowOf(cell), [this](int row, bool&) {
        ChangeNextDate(table_, row, services_.dates(), services_.pickDate);
    });
}

void EventGrid::contextMenuEvent(QContextMenuEvent* event) {
    menu_->exec(event->globalPos());
}

void EventGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    PlaceChooser();
}

void EventGrid::SetUpColumns() {
    for (int column = 0; column < EventColumnCount; ++column) {
        horizontalHeader()->resizeSection(column, ColumnWidths[static_cast<std::size_t>(column)]);
    }
}

void EventGrid::BuildMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName("PopupMenu1");
    AddMenuItem("MenuItem10", "Новое событие",
                [this](int row, bool&) { InsertEventRow(table_, row); });
    menu_->addSeparator();
    AddMenuItem("MenuItem7", "Изменить дату следующего запуска", [this](int row, bool&) {
        ChangeNextDate(table_, row, services_.dates(), services_.pickDate);
    });
    menu_->addSeparator();
    doneItem_ = AddMenuItem("MenuItem2", "Выполнено", [this](int row, bool& dataChanged) {
        MarkEventDone(table_, row, services_.dates(), dataChanged);
    });
    closeItem_ = AddMenuItem("MenuItem5", "Закрыть", [this](int row, bool& dataChanged) {
        CloseEvent(table_, row, services_.dates(), dataChanged);
    });
    reopenItem_ = AddMenuItem("MenuItem6", "В работу", [this](int row, bool& dataChanged) {
        ReopenEvent(table_, row, services_.dates(), dataChanged);
    });
    menu_->addSeparator();
    AddMenuItem("MenuItem1", "Удалить",
                [this](int row, bool& dataChanged) { DeleteEventRow(table_, row, dataChanged); });
    connect(menu_, &QMenu::aboutToShow, this, &EventGrid::UpdateMenuItems);
}

QAction* EventGrid::AddMenuItem(const char* name, const QString& caption,
                                const RowOperation& operation) {
    QAction* item = menu_->addAction(caption);
    item->setObjectName(name);
    connect(item, &QAction::triggered, this,
            [this, operation] { RunRowOperation(CurrentRow(), operation); });
    return item;
}

void EventGrid::UpdateMenuItems() {
    const int row = CurrentRow();
    // Without an event row there is nothing to mark, close or reopen.
    const RowActionState state = row < table_.RowCount() ? RowActionStateOf(table_, row)
                                                         : RowActionState{false, false, false};
    doneItem_->setEnabled(state.doneEnabled);
    closeItem_->setEnabled(state.closeEnabled);
    reopenItem_->setEnabled(state.reopenEnabled);
}

void EventGrid::RunRowOperation(int row, const RowOperation& operation) {
    bool dataChanged = false;
    const auto showAnew = [&] {
        ShowTableChanges();
        // Set also when the operation failed after marking the change.
        if (dataChanged) {
            emit eventsChangedByUser();
        }
    };
    try {
        operation(row, dataChanged);
    } catch (const Error& error) {
        showAnew();
        services_.reportError(error);
        return;
    }
    showAnew();
}

void EventGrid::OpenChooser(const QModelIndex& cell) {
    chooserCell_ = cell;
    chooser_->Open(cell.data(Qt::EditRole).toString(), visualRect(cell));
}

void EventGrid::PlaceChooser() {
    if (chooser_->isVisible() && chooserCell_.isValid()) {
        chooser_->setGeometry(visualRect(chooserCell_));
    }
}

// Writes the chosen item into the flag cell the chooser covers; without a choice the cell keeps
// its text.
void EventGrid::CommitChooser(const QString& choice) {
    // Hiding the chooser takes its focus, which commits once more; the first commit did it all.
    if (!chooser_->isVisible()) {
        return;
    }
    if (chooserCell_.isValid() && !choice.isEmpty()) {
        model_->WriteCell(chooserCell_, choice);
    }
    HideChooser();
    setFocus(Qt::OtherFocusReason);
}

void EventGrid::HideChooser() {
    chooserCell_ = QPersistentModelIndex();
    const bool hadFocus = chooser_->hasFocus();
    chooser_->hide();
    if (hadFocus) {
        setFocus(Qt::OtherFocusReason);
    }
}

int EventGrid::CurrentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? EventTableModel::TableRowOf(current) : table_.RowCount();
}

void EventGrid::ShowTableAt(int row, int column) {
    HideChooser();
    model_->Reload();
    const int rows = model_->rowCount();
    if (rows == 0) {
        return;
    }
    // Putting the current cell back is no selection of the user's: the chooser stays hidden.
    const QScopedValueRollback<bool> showingAnew(showingAnew_, true);
    setCurrentIndex(model_->index(std::clamp(row - 1, 0, rows - 1),
                                  std::clamp(column, 0, model_->columnCount() - 1)));
}

} // namespace ternak::ui
