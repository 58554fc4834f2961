#pragma once

#include "events/dates.h"
#include "events/event_table.h"

#include <string>

namespace ternak {

// The table as an iCalendar text: every row with a name becomes a VEVENT on its next date (of
// the table put in order as the program would), with the rule of its kind, an alarm its lead days
// ahead, and STATUS:CANCELLED when it is closed. Its UID comes from the row's day, month, year
// and name, so that the same event keeps it from one export to the next. `context.today` also
// stamps the events. Raises ConversionError for a table that cannot be put in order or a lead
// days cell that is not an integer.
std::string ICalendarOfTable(const EventTable& table, const DateContext& context);

} // namespace ternak
