#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ternak {

// The columns of an event row.
enum EventColumn : int {
    ColDay = 0,
    ColMonth,
    ColYear,
    ColLeadDays,
    ColName,
    ColNextDate,
    ColActive,
};

inline constexpr int EventColumnCount = 7;

// Active flag texts; only exactly "Нет" closes an event.
inline constexpr std::string_view ActiveYes = "Да";
inline constexpr std::string_view ActiveNo = "Нет";

// The next date every row without a name is held at, so that it sorts first.
inline constexpr std::string_view NamelessNextDate = "01.01.1900";

inline constexpr std::array<std::string_view, EventColumnCount> HeaderTexts = {
    "День", "Месяц", "Год", "за ...(дн)", "Название", "Следующая дата", "Активно",
};

// The user's events as rows of text cells. Row 0 is the header row, rows 1 to RowCount() - 1
// are events. Every row is ColCount() cells wide, and never narrower than the seven event
// columns, whatever a loaded file held.
class EventTable {
public:
    // Stays with a row wherever exchanges, insertions and deletions move it.
    using RowId = std::uint64_t;

    // The header row alone.
    EventTable();

    // The table a fresh window starts with: the header row and two empty event rows.
    static EventTable Design();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColCount() const { return colCount_; }

    // A larger count appends empty rows (columns), a smaller one removes them at the end.
    // At least one row and the seven event columns always stay.
    void SetRowCount(int count);
    void SetColCount(int count);

    // Raise IndexError "Grid index out of range." outside the table.
    const std::string& Cells(int col, int row) const;
    std::string& Cells(int col, int row);

    void ExchangeRows(int i, int j);
    // The rows below move up by one.
    void DeleteRow(int row);
    // Rows from `row` on move down by one; `row` may be RowCount() to append.
    void InsertRow(int row);
    // Row k becomes the former row sourceRows[k]; sourceRows is a permutation of all rows.
    void ReorderRows(const std::vector<int>& sourceRows);

    RowId IdOfRow(int row) const;
    // Where the row with that id stands now; nothing once it was deleted.
    std::optional<int> RowOfId(RowId id) const;

private:
    struct Row {
        RowId id;
        std::vector<std::string> cells;
    };

    Row NewRow();
    void CheckRow(int row) const;

    int colCount_ = EventColumnCount;
    RowId nextId_ = 0;
    std::vector<Row> rows_;
};

} // namespace ternak
