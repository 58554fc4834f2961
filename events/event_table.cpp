#include "events/event_table.h"

#include "common/errors.h"

#include <algorithm>
#include <utility>

namespace ternak {
namespace {

IndexError OutOfRange() {
    return IndexError("Grid index out of range.");
}

} // namespace

EventTable::EventTable() : rows_(1, std::vector<std::string>(EventColumnCount)) {}

EventTable EventTable::Design() {
    EventTable table;
    for (int col = 0; col < EventColumnCount; ++col) {
        table.Cells(col, 0) = HeaderTexts[col];
    }
    table.SetRowCount(3);
    return table;
}

void EventTable::SetRowCount(int count) {
    rows_.resize(static_cast<std::size_t>(std::max(count, 1)),
                 std::vector<std::string>(static_cast<std::size_t>(colCount_)));
}

void EventTable::SetColCount(int count) {
    colCount_ = std::max(count, EventColumnCount);
    for (auto& row : rows_) {
        row.resize(static_cast<std::size_t>(colCount_));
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
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

std::string& EventTable::Cells(int col, int row) {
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
    if (rows_.empty()) {
        rows_.emplace_back(static_cast<std::size_t>(colCount_));
    }
}

void EventTable::InsertRow(int row) {
    if (row < 0 || row > RowCount()) {
        throw OutOfRange();
    }
    rows_.insert(rows_.begin() + row, std::vector<std::string>(static_cast<std::size_t>(colCount_)));
}

void EventTable::ReorderRows(const std::vector<int>& sourceRows) {
    std::vector<std::vector<std::string>> reordered;
    reordered.reserve(rows_.size());
    for (int source : sourceRows) {
        reordered.push_back(std::move(rows_[static_cast<std::size_t>(source)]));
    }
    rows_ = std::move(reordered);
}

} // namespace ternak
