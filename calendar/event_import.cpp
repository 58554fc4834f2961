#include "calendar/event_import.h"

#include "common/errors.h"
#include "events/integer_text.h"
#include "events/occurrence.h"
#include "events/row_operations.h"

#include <optional>
#include <string>

namespace ternak {
namespace {

// A date part cell that says the same as the event's part: both absent, or the same number.
bool SamePart(const std::string& cell, std::optional<int> part) {
    if (!part) {
        return cell.empty();
    }
    try {
        return !cell.empty() && ParseInteger(cell) == *part;
    } catch (const ConversionError&) {
        return false;
    }
}

bool AlreadyThere(const EventTable& table, const CalendarEvent& event) {
    for (int row = 1; row < table.RowCount(); ++row) {
        if (table.Cells(ColName, row) == event.name &&
            SamePart(table.Cells(ColDay, row), event.day) &&
            SamePart(table.Cells(ColMonth, row), event.month) &&
            SamePart(table.Cells(ColYear, row), event.year)) {
            return true;
        }
    }
    return false;
}

std::string PartText(std::optional<int> part) {
    return part ? std::to_string(*part) : std::string();
}

// Appends the event as a row whose flag and next date the normalisation fills in; tells whether
// that can work out its next date.
bool AppendHeldEvent(EventTable& table, const CalendarEvent& event, const DateContext& context) {
    const int row = table.RowCount();
    table.SetRowCount(row + 1);
    table.Cells(ColDay, row) = std::to_string(event.day);
    table.Cells(ColMonth, row) = PartText(event.month);
    table.Cells(ColYear, row) = PartText(event.year);
    table.Cells(ColLeadDays, row) = std::to_string(event.leadDays);
    table.Cells(ColName, row) = event.name;
    try {
        NextEventDate(table, row, true, "", context);
        return true;
    } catch (const ConversionError&) {
        table.SetRowCount(row);
        return false;
    }
}

} // namespace

ImportCount ImportEvents(EventTable& table, const CalendarReading& reading,
                         const DateContext& context) {
    ImportCount count{0, reading.skipped, 0};
    const int firstNewRow = table.RowCount();
    for (const CalendarEvent& event : reading.events) {
        if (AlreadyThere(table, event)) {
            ++count.alreadyThere;
        } else if (AppendHeldEvent(table, event, context)) {
            ++count.imported;
        } else {
            ++count.skipped;
        }
    }
    // The first new row's missing flag ends the edit; its normalisation flags the others too.
    if (count.imported > 0) {
        FinishRowEdit(table, firstNewRow, context);
    }
    return count;
}

} // namespace ternak
