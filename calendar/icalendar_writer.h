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

// The property that carries a row's next date (YYYYMMDD) beside the start, so that another
// ternak takes the row as it is: its date moved on by "done", or its day in the past.
inline constexpr char NextDateProperty[] = "X-TERNAK-NEXT-DATE";

// One row as a calendar object of its own (a VCALENDAR holding its VEVENT, as a CalDAV
// collection keeps each event), with that UID and its next date. Raises as ICalendarOfTable does.
std::string CalendarObjectOfRow(const EventTable& table, int row, const DateContext& context,
                                const std::string& uid);

} // namespace ternak
