#pragma once

#include "calendar/calendar_event.h"
#include "events/dates.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ternak {

// The VEVENTs of an iCalendar text (one or more VCALENDARs). An event is taken when a row can
// hold it: a start date, no rule (once), or one yearly or monthly rule with no interval, end,
// weekdays or exceptions, on the start's day or on the month's last day where a month lacks it;
// its lead days come from the alarm that rings the most days before it. A time with a zone counts
// on the local day, a floating time and a date as written. Cancelled events, one-time events
// before `today`, events whose start, rule or name cannot be read and everything else a row cannot
// hold are skipped, each with its reason. `path` only names the file in messages.
CalendarReading ReadICalendar(std::string_view text, std::string_view path, Date today);

// What a row takes from a calendar object of a collection.
struct ObjectRow {
    CalendarEvent event;
    // The next date another ternak gave the row; none for another program's event.
    std::optional<Date> nextDate;
    bool closed = false;

    friend bool operator==(const ObjectRow&, const ObjectRow&) = default;
};

struct EventObject {
    std::string uid;
    std::variant<ObjectRow, SkippedEvent> content;
};

// The first VEVENT of one calendar object, as a CalDAV collection keeps each event. A row another
// ternak wrote (it has a next date of its own) is taken as it stands, closed or in the past; any
// other event as ReadICalendar takes it. Nothing for a text without a VEVENT (a task, a journal
// entry).
std::optional<EventObject> ReadEventObject(std::string_view text, std::string_view path,
                                           Date today);

} // namespace ternak
