/*
 * Carries out the grid's edits on one event row. Most operations change the row's cells and then
 * hand the whole table to NormalizeEvents, which fills in cleared dates and reorders rows, so r
 * may name another event afterwards. The order of the cell writes, the dataChanged assignment and
 * that call decides what a failed conversion leaves behind.
 */
#include "events/row_operations.h"

#include "common/errors.h"
#include "events/next_date_text.h"
#include "events/normalize.h"
#include "events/occurrence.h"

namespace ternak {
namespace {

// Any other flag text, an empty one included, counts as open.
bool IsClosed(const EventTable& table, int r) {
    return table.Cells(ColActive, r) == ActiveNo;
}

// Without the bytes 0 to 32 at both ends.
std::string_view Trimmed(std::string_view text) {
    // Without the cast, bytes above 0x7F would be negative where char is signed and pass for
    // blanks.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

void InsertEventRow(EventTable& table, int r) {
    if (r < 1) {
        throw IndexError(MessageId::GridIndexOutOfRange);
    }
    table.InsertRow(r);
}

void DeleteEventRow(EventTable& table, int r, bool& dataChanged) {
    dataChanged = true;
    table.DeleteRow(r);
}

void MarkEventDone(EventTable& table, int r, const DateContext& context, bool& dataChanged) {
    // Computed before any write, so a date that fails to convert here leaves the row and the flag
    // as they were.
    const Date next = NextEventDate(table, r, false, context);
    table.Cells(ColNextDate, r) = FormatDateText(next, context.format);
    // Set before the ordering, since the new date stays in the row even if NormalizeEvents raises.
    dataChanged = true;
    NormalizeEvents(table, context);
}

void CloseEvent(EventTable& table, int r, const DateContext& context, bool& dataChanged) {
    table.Cells(ColNextDate, r); // an index outside the table fails before anything is set
    dataChanged = true;
    table.Cells(ColNextDate, r) = FormatDateText(context.today, context.format);
    table.Cells(ColActive, r) = ActiveNo;
    NormalizeEvents(table, context);
}

void ReopenEvent(EventTable& table, int r, const DateContext& context, bool& dataChanged) {
    // NormalizeEvents computes a date only where none can be read, so the old one has to go first.
    table.Cells(ColNextDate, r).clear();
    table.Cells(ColActive, r) = ActiveYes;
    NormalizeEvents(table, context);
    dataChanged = true;
}

void ChangeNextDate(EventTable& table, int r, const DateContext& context,
                    const PickDate& pickDate) {
    const Date current = ParseNextDateText(table.Cells(ColNextDate, r), context);
    const EventTable::RowId event = table.IdOfRow(r);
    const Date chosen = pickDate(current);
    // While the user picked, the hourly update may have moved the event to another row.
    const std::optional<int> row = table.RowOfId(event);
    if (!row) {
        return;
    }
    table.Cells(ColNextDate, *row) = FormatDateText(chosen, context.format);
    NormalizeEvents(table, context);
}

bool FinishRowEdit(EventTable& table, int r, const DateContext& context) {
    // A row named while it was held at the nameless date, as the empty row of a first start
    // is, would show that date until the next update or save.
    const bool held = table.Cells(ColNextDate, r) == NamelessNextDate;
    // A held row passes whatever its flag, so a closed one is put in order too and stays closed.
    if (table.Cells(ColName, r).empty() || (!table.Cells(ColActive, r).empty() && !held)) {
        return false;
    }
    if (table.Cells(ColActive, r).empty()) {
        table.Cells(ColActive, r) = ActiveYes;
    }
    NormalizeEvents(table, context);
    return true;
}

bool FinishDateEdit(EventTable& table, int r, const DateContext& context) {
    if (table.Cells(ColName, r).empty()) {
        return false;
    }
    table.Cells(ColNextDate, r).clear();
    if (table.Cells(ColActive, r).empty()) {
        table.Cells(ColActive, r) = ActiveYes;
    }
    NormalizeEvents(table, context);
    return true;
}

RowActionState RowActionStateOf(const EventTable& table, int r) {
    const bool closed = IsClosed(table, r);
    // With all three parts given the event is a one-time one: NextEventDate would return the same
    // date again, so done is not offered.
    const bool fullDate = !Trimmed(table.Cells(ColDay, r)).empty() &&
                          !Trimmed(table.Cells(ColMonth, r)).empty() &&
                          !Trimmed(table.Cells(ColYear, r)).empty();
    return {!closed && !fullDate, !closed, closed, true};
}

} // namespace ternak
