#pragma once

#include "calendar/calendar_event.h"
#include "events/dates.h"
#include "events/event_table.h"

#include <vector>

namespace ternak {

struct ImportCount {
    int imported = 0;
    std::vector<SkippedEvent> skipped;
    int alreadyThere = 0;
};

// Appends the events the table does not hold yet and ends the edit as the grid does: the new
// rows are flagged "Да" and the table put in order. An event is already there when a row has its
// name and the same day, month and year (a part it lacks is empty there too). A day the month
// lacks today (a monthly 31st in April, a yearly 29 February in a common year) gives the next
// date the month's last day, as the table moves such a row on; one that no month has is skipped
// with the reading's skipped ones. Raises ConversionError when the table
// cannot be put in order; the table then holds the new rows, and nothing should be saved.
ImportCount ImportEvents(EventTable& table, const CalendarReading& reading,
                         const DateContext& context);

// Appends the event as a row with its next date, left without a flag for the edit's end to fill
// in. Tells whether it has a next date: a day no month has, or a one-time date no date has, is
// not appended.
bool AppendCalendarEvent(EventTable& table, const CalendarEvent& event, const DateContext& context);

} // namespace ternak
