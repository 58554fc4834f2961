#pragma once

#include "calendar/calendar_event.h"
#include "events/dates.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ternak {

// Far more than any calendar or address book: a larger file is refused before it is read.
inline constexpr std::uint64_t LargestCalendarFile = std::uint64_t{256} << 20;

// The events of an iCalendar calendar (.ics) or a vCard address book (.vcf), told apart by
// their first line. One-time events before `today` are skipped. Raises Error "<path> is neither
// a calendar nor an address book" for any other text; `path` only names the file.
CalendarReading ReadCalendarText(std::string_view text, std::string_view path, Date today);

// The events of the file at `path`, or of standard input for "-", read as ReadCalendarText reads
// them. Raises Error "<path> is larger than 256 MB" before more than LargestCalendarFile bytes are
// read, and FileError for a file that cannot be read.
CalendarReading ReadCalendarFile(const std::string& path, Date today);

} // namespace ternak
