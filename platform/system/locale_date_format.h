#pragma once

#include "events/dates.h"

#include <optional>
#include <string_view>

namespace ternak::platform {

// The user's short date format, or DateFormat::Fallback() when the system offers none that
// can be used; a year of two digits is widened to four, so that no date in the table changes
// its century.
DateFormat LocaleDateFormat();

// The separator a pattern implies: its first character that is neither a pattern letter nor a
// quote mark, else "/".
char SeparatorOfPattern(std::string_view pattern);

// Turns an strftime date format ("%d.%m.%Y") into a date pattern ("dd.MM.yyyy"). Formats that
// name anything but numeric day, month and year give nothing.
std::optional<DateFormat> DateFormatFromStrftime(std::string_view format);

} // namespace ternak::platform
