#pragma once

#include "events/dates.h"
#include "events/event_table.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace ternak::testing {

using Row = std::array<std::string, EventColumnCount>;

using Rows = std::vector<Row>;

// A table with the design header and the given event rows.
inline EventTable TableOf(const Rows& rows) {
    EventTable table = EventTable::Design();
    table.SetRowCount(1 + static_cast<int>(rows.size()));
    int r = 1;
    for (const Row& row : rows) {
        for (int c = 0; c < EventColumnCount; ++c) {
            table.Cells(c, r) = row[static_cast<std::size_t>(c)];
        }
        ++r;
    }
    return table;
}

inline EventTable TableOf(std::initializer_list<Row> rows) {
    return TableOf(Rows(rows));
}

inline Row RowAt(const EventTable& table, int r) {
    Row row;
    for (int c = 0; c < EventColumnCount; ++c) {
        row[static_cast<std::size_t>(c)] = table.Cells(c, r);
    }
    return row;
}

// The event rows, row 1 first.
inline Rows EventRows(const EventTable& table) {
    Rows rows;
    for (int r = 1; r < table.RowCount(); ++r) {
        rows.push_back(RowAt(table, r));
    }
    return rows;
}

// Every cell of the table, header row and all columns included, row by row.
using Cells = std::vector<std::vector<std::string>>;

inline Cells AllCells(const EventTable& table) {
    Cells cells(static_cast<std::size_t>(table.RowCount()));
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColCount(); ++c) {
            cells[static_cast<std::size_t>(r)].push_back(table.Cells(c, r));
        }
    }
    return cells;
}

inline Date Ymd(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

// 15 March 2025 under day.month.year, the day the examples are written for.
inline DateContext ReferenceContext(Date today = Ymd(2025, 3, 15)) {
    return {today, DateFormat::Reference()};
}

} // namespace ternak::testing
