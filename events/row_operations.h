#pragma once

#include "events/dates.h"
#include "events/event_table.h"

#include <functional>

namespace ternak {

// The operations the event grid offers on one event row r. `dataChanged` is the caller's flag
// that unsaved changes exist; each operation sets it exactly when and where it must, so that a
// failure part-way leaves it as the user would find it. They raise ConversionError, and
// IndexError for a row outside the table.

// A new empty row at r (1 to RowCount(); RowCount() appends); the rows from r on move down.
void InsertEventRow(EventTable& table, int r);

void DeleteEventRow(EventTable& table, int r, bool& dataChanged);

// The next occurrence counted from the row's current next date.
void MarkEventDone(EventTable& table, int r, const DateContext& context, bool& dataChanged);

// Closed today: the row moves into the block of closed events.
void CloseEvent(EventTable& table, int r, const DateContext& context, bool& dataChanged);

// Back to work: the next date is computed afresh from today.
void ReopenEvent(EventTable& table, int r, const DateContext& context, bool& dataChanged);

// Asks for a date, starting at the given one; gives that date back when the user cancels.
using PickDate = std::function<Date(Date initial)>;

// Lets the user pick the row's next date. The date goes to the event the operation started on,
// even when the table was reordered while the user was picking; an event deleted meanwhile
// gets nothing. Leaves dataChanged alone.
void ChangeNextDate(EventTable& table, int r, const DateContext& context, const PickDate& pickDate);

// The end of an edit in row r: a named row without a flag is flagged "Да" and the table put in
// order, which may move the row; so is a named row still held at "01.01.1900", which gets its
// own next date. Tells whether that happened; a row without a name, or with a flag and a date of
// its own, is left as it stands and nothing is put in order. The flag stays when the ordering
// fails.
bool FinishRowEdit(EventTable& table, int r, const DateContext& context);

// The end of an edit that changed the day, month or year of row r: a named row's next date is
// worked out anew, as for an empty one, a missing flag becomes "Да" and the table is put in
// order. Tells whether that happened; a row without a name is left as it stands.
bool FinishDateEdit(EventTable& table, int r, const DateContext& context);

// Which of done, close and reopen row r allows, and whether there is an event row for the
// operations that need one: changing its next date and deleting it.
struct RowActionState {
    bool doneEnabled;
    bool closeEnabled;
    bool reopenEnabled;
    bool eventEnabled;
};

RowActionState RowActionStateOf(const EventTable& table, int r);

} // namespace ternak
