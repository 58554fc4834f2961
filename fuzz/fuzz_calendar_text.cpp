// ReadCalendarText on any file content: only Error escapes, and every event it gives is one a
// row can hold: a day of a month, a month of the year, a name on one line.

#include "calendar/calendar_file.h"
#include "common/errors.h"
#include "invariant.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ternak;
    using namespace ternak::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Date today{std::chrono::year(2025), std::chrono::March, std::chrono::day(15)};
    try {
        const CalendarReading reading = ReadCalendarText(text, "fuzz.ics", today);
        for (const CalendarEvent& event : reading.events) {
            Require(event.day >= 1 && event.day <= 31, "a day outside 1 to 31");
            Require(!event.month || (*event.month >= 1 && *event.month <= 12),
                    "a month outside 1 to 12");
            Require(!event.year || event.month, "a year without a month");
            Require(!event.name.empty(), "an event without a name");
            Require(event.name.find_first_of("\r\n") == std::string_view::npos,
                    "a name with a line break");
            Require(event.leadDays >= 0, "negative lead days");
        }
    } catch (const Error&) {
        // A file of another kind.
    }
    return 0;
}
