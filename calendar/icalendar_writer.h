#pragma once

#include "events/dates.h"
#include "events/event_table.h"

#include <string>

namespace ternak {

// The table as an iCalendar text: every row with a name becomes a VEVENT (in the order of the
// table put in order as the program would). A one-time row starts on its own date; a repeating
// one on the first of its days on or after its next date, with a rule that keeps its day and, in
// a month that lacks the day, the month's last day. Each has an alarm its lead days ahead, and
// STATUS:CANCELLED when it is closed. Its UID comes from the row's day, month, year
// and name, so that the same event keeps it from one export to the next. `context.today` also
// stamps the events. Raises ConversionError for a table that cannot be put in order, a date part
// or lead days cell that is not an integer, or a day its month never has.
std::string ICalendarOfTable(const EventTable& table, const DateContext& context);

} // namespace ternak
