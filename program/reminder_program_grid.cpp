// What the event grid's cells, its flag chooser and its context menu do to the events.
#include "program/reminder_program.h"

#include <utility>

namespace ternak::program {

bool ReminderProgram::CellEditable(int column) {
    return column != ColNextDate;
}

std::optional<std::string> ReminderProgram::CellSelected(int row, int column) const {
    if (column != ColActive || row < 1 || row >= table_.RowCount()) {
        return std::nullopt;
    }
    return table_.Cells(ColActive, row);
}

bool ReminderProgram::CellTextWritten(int row, int column, std::string text) {
    if (!CellEditable(column)) {
        return false;
    }
    std::string& cell = table_.Cells(column, row);
    if (cell != text) {
        cell = std::move(text);
        dataChanged_ = true;
        eventsEdited_ = true;
        if (column == ColDay || column == ColMonth || column == ColYear) {
            datesEditedRow_ = table_.IdOfRow(row);
        }
    }
    return true;
}

int ReminderProgram::EditFinished(int row, int currentRow) {
    const std::optional<EventTable::RowId> current =
        currentRow >= 1 && currentRow < table_.RowCount()
            ? std::optional(table_.IdOfRow(currentRow))
            : std::nullopt;
    const bool datesEdited = std::exchange(datesEditedRow_, std::nullopt) == table_.IdOfRow(row);
    try {
        if (!(datesEdited ? FinishDateEdit(table_, row, Dates())
                          : FinishRowEdit(table_, row, Dates()))) {
            return currentRow;
        }
        screen_.RefreshGrid();
    } catch (const std::exception& failure) {
        // The flag stays written, and whatever the ordering did until then.
        screen_.RefreshGrid();
        Report(failure);
    }
    return current ? table_.RowOfId(*current).value_or(currentRow) : currentRow;
}

bool ReminderProgram::ChooserCommitted(int row, std::string_view choice) {
    // Through the chooser a flag cell receives one of its items or nothing at all.
    if (choice != ActiveYes && choice != ActiveNo) {
        return false;
    }
    std::string& cell = table_.Cells(ColActive, row);
    if (cell != choice) {
        cell = std::string(choice);
        eventsEdited_ = true;
    }
    return true;
}

bool ReminderProgram::AppendsRowBelow(int row, int column) const {
    if (row < 1 || row != table_.RowCount() - 1 || column == ColNextDate) {
        return false;
    }
    for (int c = 0; c < table_.ColCount(); ++c) {
        if (!table_.Cells(c, row).empty()) {
            return true;
        }
    }
    return false;
}

void ReminderProgram::AppendEmptyRow() {
    table_.SetRowCount(table_.RowCount() + 1);
}

RowActionState ReminderProgram::RowActionsFor(int row) const {
    if (row < 1 || row >= table_.RowCount()) {
        return {false, false, false, false};
    }
    return RowActionStateOf(table_, row);
}

int ReminderProgram::RowOperationChosen(RowOperation operation, int row) {
    eventsEdited_ = true;
    const bool eventRow = row >= 1 && row < table_.RowCount();
    const EventTable::RowId event = eventRow ? table_.IdOfRow(row) : EventTable::RowId{};
    // A failure's report may have made the failing cell the current one. A chosen date is the
    // user's edit of the event, which the current cell follows wherever the order puts it; the
    // other operations leave it where it was.
    if (!ChangeTable([&] { RunRowOperation(operation, row); }, row) || !eventRow ||
        operation != RowOperation::ChangeNextDate) {
        return row;
    }
    return table_.RowOfId(event).value_or(row);
}

void ReminderProgram::RunRowOperation(RowOperation operation, int row) {
    switch (operation) {
    case RowOperation::Insert:
        InsertEventRow(table_, row);
        break;
    case RowOperation::ChangeNextDate:
        ChangeNextDate(table_, row, Dates(),
                       [this](Date initial) { return screen_.PickDate(initial); });
        break;
    case RowOperation::MarkDone:
        MarkEventDone(table_, row, Dates(), dataChanged_);
        break;
    case RowOperation::Close:
        CloseEvent(table_, row, Dates(), dataChanged_);
        break;
    case RowOperation::Reopen:
        ReopenEvent(table_, row, Dates(), dataChanged_);
        break;
    case RowOperation::Delete:
        DeleteEventRow(table_, row, dataChanged_);
        break;
    }
}

std::optional<int> ReminderProgram::CellDoubleClicked(int row, int column) {
    if (column != ColNextDate) {
        return std::nullopt;
    }
    return RowOperationChosen(RowOperation::ChangeNextDate, row);
}

} // namespace ternak::program
