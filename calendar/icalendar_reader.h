#pragma once

#include "calendar/calendar_event.h"
#include "events/dates.h"

#include <string_view>

namespace ternak {

// The VEVENTs of an iCalendar text (one or more VCALENDARs). An event is taken when a row can
// hold it: a start date, no rule (once), or one yearly or monthly rule with no interval, end,
// weekdays or exceptions; its lead days come from the alarm that rings the most days before it.
// Cancelled events and one-time events before `today` are skipped, as is everything else a row
// cannot hold; they are counted. `path` only names the file in messages.
CalendarReading ReadICalendar(std::string_view text, std::string_view path, Date today);

} // namespace ternak
