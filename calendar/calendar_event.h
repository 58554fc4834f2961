#pragma once

#include "calendar/skip_reasons.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ternak {

// An event of a calendar or an address book in the terms of an event row: a day alone repeats
// monthly, a day and a month yearly, a full date happens once.
struct CalendarEvent {
    std::string name;
    int day = 0;
    std::optional<int> month;
    std::optional<int> year;
    // How many days before its date the event is shown.
    int leadDays = 0;

    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

// What a file gave: the events a row can hold, and the ones no row can, with the reason.
struct CalendarReading {
    std::vector<CalendarEvent> events;
    std::vector<SkippedEvent> skipped;
};

// A name as one line of text: the event file ends a row at every line break, even inside
// quotes, so each break (CR LF, CR or LF) becomes a blank, and so does every other control
// character, a NUL among them, which would cut the name short where it is written.
std::string OneLineName(std::string_view text);

} // namespace ternak
