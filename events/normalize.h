#pragma once

#include "events/dates.h"
#include "events/event_table.h"

namespace ternak {

// Brings the event rows into shape, in three passes:
//  1. fills in a next date for every named row that has none that reads as a date (or holds
//     "01.01.1900", the date rows without a name are held at), holds rows without a name at
//     "01.01.1900", and flags rows without a flag "Да";
//  2. moves the rows flagged "Нет" below all others;
//  3. orders the rows of each flag text by next date.
// Never touches row 0 or the row count. The first failed conversion ends the work and is
// raised as ConversionError; what was written until then stays.
void NormalizeEvents(EventTable& table, const DateContext& context);

} // namespace ternak
