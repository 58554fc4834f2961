/*
 * Finds the cell behind a conversion error by trying the conversions again and comparing messages.
 * FailingCell goes through the rows, FailingColumn through one row's cells, and FailsWith runs a
 * single conversion. The first match wins, so the order of rows and checks decides which cell is
 * named.
 */
#include "program/failing_cell.h"

#include "common/errors.h"
#include "events/integer_text.h"
#include "events/next_date_text.h"
#include "events/occurrence.h"

#include <array>
#include <functional>

namespace ternak::program {
namespace {

// Whether the conversion fails with that message.
bool FailsWith(const std::function<void()>& conversion, std::string_view message) {
    // A conversion that succeeds, or fails with another message, does not count; an exception of
    // another type passes through to the caller.
    try {
        conversion();
    } catch (const ConversionError& failure) {
        return failure.what() == message;
    }
    return false;
}

std::optional<int> FailingColumn(const EventTable& table, const DateContext& dates,
                                 std::string_view message, int row) {
    // The date parts are read only when given; the lead and the next date whenever a named row
    // is drawn.
    for (const EventColumn column : std::array{ColDay, ColMonth, ColYear, ColLeadDays}) {
        const std::string& text = table.Cells(column, row);
        if ((!text.empty() || column == ColLeadDays) &&
            FailsWith([&] { ParseInteger(text); }, message)) {
            return column;
        }
    }
    if (FailsWith([&] { ParseNextDateText(table.Cells(ColNextDate, row), dates); }, message)) {
        return ColNextDate;
    }
    // Tried last because it takes the whole row: a failure that a single cell explains has been
    // returned by now, and what is left is put down to the day.
    if (FailsWith([&] { NextEventDate(table, row, true, "", dates); }, message)) {
        return ColDay;
    }
    return std::nullopt;
}

} // namespace

std::optional<CellPosition> FailingCell(const EventTable& table, const DateContext& dates,
                                        std::string_view message, int firstRow) {
    const auto at = [&](int row) -> std::optional<CellPosition> {
        if (const std::optional<int> column = FailingColumn(table, dates, message, row)) {
            return CellPosition{row, *column};
        }
        return std::nullopt;
    };
    // Event rows start at 1, so a firstRow of 0, a negative one or one past the end just leaves
    // the search to the loop below.
    if (firstRow >= 1 && firstRow < table.RowCount()) {
        if (const auto cell = at(firstRow)) {
            return cell;
        }
    }
    // Passes firstRow again, which costs a repeated check but cannot change the answer.
    for (int row = 1; row < table.RowCount(); ++row) {
        if (const auto cell = at(row)) {
            return cell;
        }
    }
    return std::nullopt;
}

} // namespace ternak::program
