/*
 * Keeps the event rows so that a first row is always there and every row is as wide as colCount_.
 * New rows come from NewRow, which gives them the current width and a fresh id; moves carry the id
 * along with the cells. Indexes are checked before a row is touched, except in ReorderRows, which
 * relies on its caller.
 */
#include "events/event_table.h"

#include "common/errors.h"

#include <algorithm>
#include <utility>

namespace ternak {
namespace {

IndexError OutOfRange() {
    return IndexError(MessageId::GridIndexOutOfRange);
}

} // namespace

EventTable::EventTable() {
    rows_.push_back(NewRow());
}

// The counter only rises, so the id of a deleted row is not given to a later row of the same
// table.
EventTable::Row EventTable::NewRow() {
    return Row{nextId_++, std::vector<std::string>(static_cast<std::size_t>(colCount_))};
}

EventTable EventTable::Design() {
    EventTable table;
    for (int col = 0; col < EventColumnCount; ++col) {
        table.Cells(col, 0) = HeaderTexts[col];
    }
    table.SetRowCount(3);
    return table;
}

void EventTable::SetRowCount(int count) {
    const auto wanted = static_cast<std::size_t>(std::max(count, 1));
    if (wanted < rows_.size()) {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(wanted), rows_.end());
    }
    while (rows_.size() < wanted) {
        rows_.push_back(NewRow());
    }
}

void EventTable::SetColCount(int count) {
    // Rows added later take their width from this field, so it must change together with the
    // existing rows.
    colCount_ = std::max(count, EventColumnCount);
    for (Row& row : rows_) {
        row.cells.resize(static_cast<std::size_t>(colCount_));
    }
}

void EventTable::CheckRow(int row) const {
    if (row < 0 || row >= RowCount()) {
        throw OutOfRange();
    }
}

const std::string& EventTable::Cells(int col, int row) const {
    CheckRow(row);
    if (col < 0 || col >= colCount_) {
        throw OutOfRange();
    }
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)];
}

std::string& EventTable::Cells(int col, int row) {
    // as_const picks the const overload, which does the checks; without it this method would call
    // itself endlessly.
    return const_cast<std::string&>(std::as_const(*this).Cells(col, row));
}

void EventTable::ExchangeRows(int i, int j) {
    CheckRow(i);
    CheckRow(j);
    std::swap(rows_[static_cast<std::size_t>(i)], rows_[static_cast<std::size_t>(j)]);
}

void EventTable::DeleteRow(int row) {
    CheckRow(row);
    rows_.erase(rows_.begin() + row);
    // Deleting the sole row leaves a new empty one with a new id.
    if (rows_.empty()) {
        rows_.push_back(NewRow());
    }
}

void EventTable::InsertRow(int row) {
    // CheckRow would refuse `row` equal to RowCount(), which appends here.
    if (row < 0 || row > RowCount()) {
        throw OutOfRange();
    }
    rows_.insert(rows_.begin() + row, NewRow());
}

void EventTable::ReorderRows(const std::vector<int>& sourceRows) {
    std::vector<Row> reordered;
    reordered.reserve(rows_.size());
    for (int source : sourceRows) {
        // Rows are moved out, so an index named twice would find an emptied row and one left out
        // would lose its row. {0, 2, 1} swaps the two event rows.
        reordered.push_back(std::move(rows_[static_cast<std::size_t>(source)]));
    }
    rows_ = std::move(reordered);
}

EventTable::RowId EventTable::IdOfRow(int row) const {
    CheckRow(row);
    return rows_[static_cast<std::size_t>(row)].id;
}

std::optional<int> EventTable::RowOfId(RowId id) const {
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return row.id == id; });
    if (found == rows_.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - rows_.begin());
}

} // namespace ternak
