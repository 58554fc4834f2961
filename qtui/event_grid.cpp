#include "qtui/event_grid.h"

#include "program/grid_columns.h"
#include "program/sync_dialog_texts.h"
#include "qtui/design_scale.h"
#include "qtui/event_table_model.h"
#include "qtui/flag_chooser.h"
#include "qtui/object_names.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStyle>

namespace ternak::qtui {
namespace {

// Tab forward gives true, Shift+Tab false; other keys nothing.
std::optional<bool> TabDirection(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Backtab) {
        return false;
    }
    if (key.key() == Qt::Key_Tab) {
        return !key.modifiers().testFlag(Qt::ShiftModifier);
    }
    return std::nullopt;
}

} // namespace

EventGrid::EventGrid(program::ReminderProgram& program, QWidget* parent)
    : QTableView(parent), program_(program), model_(new EventTableModel(program, this)),
      chooser_(new FlagChooser(viewport())) {
    setObjectName(object_names::EventGrid);
    setModel(model_);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setShowGrid(true);
    verticalHeader()->hide();
    // One line per row, as high as the chooser that covers a flag cell.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(chooser_->sizeHint().height());
    SetUpColumns();
    BuildMenu();

    connect(chooser_, &FlagChooser::committed, this, &EventGrid::CommitChooser);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &EventGrid::PlaceChooser);
    // A click on the current flag cell brings the chooser back after a commit hid it.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& cell) {
        if (!chooser_->isVisible()) {
            OfferChooser(cell);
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

void EventGrid::SelectCell(int row, int column) {
    setCurrentIndex(model_->index(row - 1, column));
}

bool EventGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // A flag cell is edited through its chooser only.
    if (program_.CellSelected(EventTableModel::TableRowOf(index), index.column())) {
        if (chooserCell_ != index) {
            OfferChooser(index);
        }
        return false;
    }
    if (!QTableView::edit(index, trigger, event)) {
        return false;
    }
    editedRow_ = program_.Table().IdOfRow(EventTableModel::TableRowOf(index));
    // Seen before the delegate, which takes every Tab for a move to the next cell.
    if (QWidget* editor = indexWidget(index)) {
        editor->installEventFilter(this);
    }
    return true;
}

void EventGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Taken before Qt closes the editor: Tab opens the next cell's editor within the close.
    const std::optional<EventTable::RowId> edited = std::exchange(editedRow_, std::nullopt);
    QTableView::closeEditor(editor, hint);
    // Qt closes editors on its way to another cell too; the rows are reordered once it got there.
    if (edited) {
        QMetaObject::invokeMethod(
            this, [this, edited] { FinishEdit(*edited); }, Qt::QueuedConnection);
    }
}

void EventGrid::FinishOpenEdit() {
    if (const std::optional<EventTable::RowId> edited = CloseOpenEdit()) {
        FinishEdit(*edited);
    }
}

void EventGrid::WriteOpenEdit() {
    CloseOpenEdit();
}

std::optional<EventTable::RowId> EventGrid::CloseOpenEdit() {
    QWidget* editor = Editing() ? indexWidget(currentIndex()) : nullptr;
    if (editor == nullptr) {
        return std::nullopt;
    }
    commitData(editor);
    std::optional<EventTable::RowId> edited = std::exchange(editedRow_, std::nullopt);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    return edited;
}

void EventGrid::FinishEdit(EventTable::RowId edited) {
    const std::optional<int> row = program_.Table().RowOfId(edited);
    if (!row) {
        return;
    }
    const int currentRow = CurrentRow();
    const bool chooserOpen = chooser_->isVisible();
    const bool editorOpen = Editing();
    FollowEvent(currentRow, program_.EditFinished(*row, currentRow));
    // Showing the table anew closed the chooser or the editor the user had moved on to: it opens
    // again where its cell went.
    if (chooserOpen && !chooser_->isVisible()) {
        OfferChooser(currentIndex());
    } else if (editorOpen && !Editing()) {
        edit(currentIndex());
    }
}

void EventGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Keys the chooser passes on can move the current cell away from under it.
    if (chooser_->isVisible() && chooserCell_ != current) {
        CommitChooser(chooser_->Choice());
    }
    if (!showingAnew_) {
        OfferChooser(current);
    }
}

QModelIndex EventGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Qt's table goes round from its last cell to its first; this grid is left there instead.
    const QModelIndex current = currentIndex();
    const bool last =
        current.row() == model_->rowCount() - 1 && current.column() == model_->columnCount() - 1;
    const bool first = current.row() == 0 && current.column() == 0;
    if (current.isValid() && ((action == MoveNext && last) || (action == MovePrevious && first))) {
        return {};
    }
    return QTableView::moveCursor(action, modifiers);
}

bool EventGrid::focusNextPrevChild(bool next) {
    if (moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier).isValid()) {
        return QTableView::focusNextPrevChild(next);
    }
    LeaveGrid(next);
    return true;
}

bool EventGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && Editing() && watched == indexWidget(currentIndex())) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (const std::optional<bool> forward = TabDirection(key);
            forward && TabLeaves(key, *forward)) {
            LeaveGrid(*forward);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

bool EventGrid::TabLeaves(const QKeyEvent& key, bool forward) {
    return key.modifiers().testFlag(Qt::ControlModifier) ||
           !moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier).isValid();
}

void EventGrid::LeaveGrid(bool forward) {
    FinishOpenEdit();
    if (chooserCell_.isValid()) {
        CommitChooser(chooser_->Choice());
    }
    setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    QAbstractScrollArea::focusNextPrevChild(forward);
}

void EventGrid::keyPressEvent(QKeyEvent* event) {
    // Plain Tab comes through focusNextPrevChild; Ctrl+Tab only here.
    if (const std::optional<bool> forward = TabDirection(*event);
        forward && event->modifiers().testFlag(Qt::ControlModifier)) {
        LeaveGrid(*forward);
        return;
    }
    if (event->matches(QKeySequence::MoveToNextLine)) {
        AppendRowBelowText();
    }
    QTableView::keyPressEvent(event);
}

void EventGrid::AppendRowBelowText() {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        return;
    }
    // What is typed in an open editor counts as written.
    if (state() == EditingState && focusWidget() != nullptr && focusWidget() != this) {
        commitData(focusWidget());
    }
    if (program_.AppendsRowBelow(EventTableModel::TableRowOf(current), current.column())) {
        model_->AppendEmptyRow();
    }
}

void EventGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (!cell.isValid()) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    const int row = EventTableModel::TableRowOf(cell);
    if (const std::optional<int> eventRow = program_.CellDoubleClicked(row, cell.column())) {
        FollowEvent(row, *eventRow);
    } else {
        QTableView::mouseDoubleClickEvent(event);
    }
}

void EventGrid::contextMenuEvent(QContextMenuEvent* event) {
    menu_->exec(event->globalPos());
}

void EventGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    PlaceChooser();
}

void EventGrid::SetUpColumns() {
    const DesignScale scale(*this);
    const QString widestDate =
        QString::fromStdString(program::WidestDateText(program_.UserDateFormat()));
    // The margins Qt's item views keep on either side of a cell's text.
    const int textMargins =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const int dateWidth = fontMetrics().horizontalAdvance(widestDate) + textMargins;
    program::ColumnWidths scaledDesign{};
    program::ColumnWidths needed{};
    for (int column = 0; column < EventColumnCount; ++column) {
        const auto at = static_cast<std::size_t>(column);
        scaledDesign[at] = scale.Length(program::DesignColumnWidths[at]);
        needed[at] = horizontalHeader()->sectionSizeHint(column);
    }
    needed[ColNextDate] = std::max(needed[ColNextDate], dateWidth);
    const program::ColumnWidths widths =
        program::FitColumnWidths(scaledDesign, scale.Length(program::DesignColumnsWidth), needed);
    for (int column = 0; column < EventColumnCount; ++column) {
        horizontalHeader()->resizeSection(column, widths[static_cast<std::size_t>(column)]);
    }
}

void EventGrid::BuildMenu() {
    using program::RowOperation;
    menu_ = new QMenu(this);
    menu_->setObjectName(object_names::GridMenu);
    AddMenuItem(object_names::NewEventItem, "Новое событие", RowOperation::Insert);
    menu_->addSeparator();
    nextDateItem_ = AddMenuItem(object_names::NextDateItem, "Изменить дату следующего запуска",
                                RowOperation::ChangeNextDate);
    menu_->addSeparator();
    doneItem_ = AddMenuItem(object_names::DoneItem, "Выполнено", RowOperation::MarkDone);
    closeItem_ = AddMenuItem(object_names::CloseItem, "Закрыть", RowOperation::Close);
    reopenItem_ = AddMenuItem(object_names::ReopenItem, "В работу", RowOperation::Reopen);
    menu_->addSeparator();
    deleteItem_ = AddMenuItem(object_names::DeleteItem, "Удалить", RowOperation::Delete);
    menu_->addSeparator();
    QAction* importItem = menu_->addAction("Импорт событий…");
    importItem->setObjectName(object_names::ImportItem);
    connect(importItem, &QAction::triggered, this, [this] {
        const int row = CurrentRow();
        FollowEvent(row, program_.ImportChosen(row));
    });
    QAction* exportItem = menu_->addAction("Экспорт событий…");
    exportItem->setObjectName(object_names::ExportItem);
    connect(exportItem, &QAction::triggered, this, [this] { program_.ExportChosen(); });
    menu_->addSeparator();
    QAction* syncNowItem = menu_->addAction(QString::fromUtf8(program::SyncNowItem));
    syncNowItem->setObjectName(object_names::SyncNowItem);
    connect(syncNowItem, &QAction::triggered, this, [this] { program_.SyncChosen(); });
    QAction* syncSettingsItem = menu_->addAction(QString::fromUtf8(program::SyncSettingsItem));
    syncSettingsItem->setObjectName(object_names::SyncSettingsItem);
    connect(syncSettingsItem, &QAction::triggered, this, [this] { program_.SyncSettingsChosen(); });
    connect(menu_, &QMenu::aboutToShow, this, &EventGrid::UpdateMenuItems);
}

QAction* EventGrid::AddMenuItem(const char* name, const QString& caption,
                                program::RowOperation operation) {
    QAction* item = menu_->addAction(caption);
    item->setObjectName(name);
    connect(item, &QAction::triggered, this, [this, operation] {
        const int row = CurrentRow();
        FollowEvent(row, program_.RowOperationChosen(operation, row));
    });
    return item;
}

void EventGrid::UpdateMenuItems() {
    const RowActionState state = program_.RowActionsFor(CurrentRow());
    doneItem_->setEnabled(state.doneEnabled);
    closeItem_->setEnabled(state.closeEnabled);
    reopenItem_->setEnabled(state.reopenEnabled);
    nextDateItem_->setEnabled(state.eventEnabled);
    deleteItem_->setEnabled(state.eventEnabled);
}

void EventGrid::OfferChooser(const QModelIndex& cell) {
    const std::optional<std::string> text =
        program_.CellSelected(EventTableModel::TableRowOf(cell), cell.column());
    if (!text) {
        return;
    }
    chooserCell_ = cell;
    chooser_->Open(QString::fromStdString(*text), visualRect(cell));
}

void EventGrid::PlaceChooser() {
    if (chooser_->isVisible() && chooserCell_.isValid()) {
        chooser_->setGeometry(visualRect(chooserCell_));
    }
}

void EventGrid::CommitChooser(const QString& choice) {
    // Taking the focus from the chooser commits once more; the first commit did it all.
    const QPersistentModelIndex cell = std::exchange(chooserCell_, QPersistentModelIndex());
    if (!cell.isValid()) {
        return;
    }
    if (program_.ChooserCommitted(EventTableModel::TableRowOf(cell), choice.toStdString())) {
        model_->ShowRowChanges(cell.row());
    }
    HideChooser();
}

void EventGrid::HideChooser() {
    chooserCell_ = QPersistentModelIndex();
    // The grid takes the focus first: a focused widget that hides passes it on as Tab does, which
    // would move the current cell. Focus the user put elsewhere stays there.
    if (chooser_->hasFocus()) {
        setFocus(Qt::OtherFocusReason);
    }
    chooser_->hide();
}

int EventGrid::CurrentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? EventTableModel::TableRowOf(current) : program_.Table().RowCount();
}

void EventGrid::FollowEvent(int from, int to) {
    // The current cell stays with its event when the rows were put in order.
    if (to != from) {
        ShowTableAt(to, currentIndex().column());
    }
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

} // namespace ternak::qtui
