#pragma once

#include "events/dates.h"
#include "events/event_table.h"

#include <optional>
#include <string_view>

namespace ternak::program {

struct CellPosition {
    int row;
    int column;

    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// The event cell whose text fails to convert with exactly `message`, the text of a
// ConversionError: a day, month, year or lead that is no integer, a next date that is no date, or
// a day that the row's month and year do not have (its day cell). Looked for in `firstRow` first,
// then from the top. Nothing when no cell explains the failure.
std::optional<CellPosition> FailingCell(const EventTable& table, const DateContext& dates,
                                        std::string_view message, int firstRow);

} // namespace ternak::program
