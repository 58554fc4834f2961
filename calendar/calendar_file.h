#pragma once

#include "calendar/calendar_event.h"
#include "events/dates.h"

#include <string_view>

namespace ternak {

// The events of an iCalendar calendar (.ics) or a vCard address book (.vcf), told apart by
// their first line. One-time events before `today` are skipped. Raises Error "<path> is neither
// a calendar nor an address book" for any other text; `path` only names the file.
CalendarReading ReadCalendarText(std::string_view text, std::string_view path, Date today);

} // namespace ternak
