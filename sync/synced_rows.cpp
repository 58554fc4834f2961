/*
 * Turns table rows into arrays of cells and back, builds the key that tells events apart, and
 * works out the row for a calendar object. RowOfObject sends the object through a scratch table,
 * so its cells come out spelled as the table spells them.
 */
#include "sync/synced_rows.h"

#include "calendar/event_import.h"
#include "common/errors.h"
#include "events/integer_text.h"
#include "events/normalize.h"

namespace ternak::sync {

RowCells CellsOfRow(const EventTable& table, int row) {
    RowCells cells;
    for (int column = 0; column < EventColumnCount; ++column) {
        cells[static_cast<std::size_t>(column)] = table.Cells(column, row);
    }
    return cells;
}

void SetRowCells(EventTable& table, int row, const RowCells& cells) {
    for (int column = 0; column < EventColumnCount; ++column) {
        table.Cells(column, row) = cells[static_cast<std::size_t>(column)];
    }
}

std::string KeyOfRow(const RowCells& cells) {
    std::string key;
    for (const EventColumn column : {ColDay, ColMonth, ColYear}) {
        const std::string& cell = cells[column];
        try {
            key += cell.empty() ? cell : std::to_string(ParseInteger(cell));
        } catch (const ConversionError&) {
            // A date part that is no number goes in as typed, so a broken row still gets a key.
            key += cell;
        }
        // The separator keeps day 1, month 12 apart from day 11, month 2.
        key += '\x1f';
    }
    return key + cells[ColName];
}

std::optional<RowCells> RowOfObject(const ObjectRow& object, const DateContext& context) {
    EventTable scratch;
    if (!AppendCalendarEvent(scratch, object.event, context)) {
        return std::nullopt;
    }
    // Its next date and flag as the table fills them in, so that the row compares equal to
    // itself once it is in the table.
    NormalizeEvents(scratch, context);
    RowCells cells = CellsOfRow(scratch, 1);
    // Set after normalizing, so the object's own date wins over the one worked out.
    if (object.nextDate) {
        cells[ColNextDate] = FormatDateText(*object.nextDate, context.format);
    }
    cells[ColActive] = object.closed ? ActiveNo : ActiveYes;
    return cells;
}

} // namespace ternak::sync
