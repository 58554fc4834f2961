#pragma once

#include "events/dates.h"
#include "events/event_table.h"

namespace ternak {

// The event's next occurrence. Date parts missing from the row come from today (fromToday) or
// from the row's current next date (else, today when it has none). An occurrence that is not
// later than the current next date moves on by one period: a year for yearly events, a month
// for monthly ones; a one-time event stays. Changes nothing; raises ConversionError.
Date NextEventDate(const EventTable& table, int row, bool fromToday, const DateContext& context);

// As NextEventDate, with nextDateText standing in for the row's next-date cell.
Date NextEventDate(const EventTable& table, int row, bool fromToday, std::string_view nextDateText,
                   const DateContext& context);

} // namespace ternak
