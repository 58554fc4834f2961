#pragma once

#include "events/dates.h"
#include "events/event_table.h"

namespace ternak {

// The event file holds every next date in the reference format, whatever the user's: the file
// then reads the same under every locale, and no year is cut to two digits. The table in memory
// holds them in the user's format, as the grids show them and the commands print and take them.
// "01.01.1900", the same under every format, and texts that are no date stay as they are.

// Turns the next dates of a table just read from the event file into the user's format. A text
// the reference format does not read is read in the user's format, as a file written by an
// earlier version under the user's locale holds it. A date the user's format would not give
// back (a two-digit year more than 50 years from today) keeps its four-digit year.
void ReadStoredNextDates(EventTable& table, const DateContext& dates);

// The table as the event file holds it: every next date that reads in the user's format is
// written in the reference format.
EventTable WithStoredNextDates(EventTable table, const DateContext& dates);

} // namespace ternak
