#include "calendar/icalendar_reader.h"

#include "calendar/ical_handles.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace ternak {
namespace {

enum class Repeat { Once, Yearly, Monthly, Unsupported };

// The values of a BY list, which ends at its end mark or where its room does.
template <std::size_t N>
std::vector<short> ListValues(const short (&list)[N]) {
    std::vector<short> values;
    for (const short value : list) {
        if (value == ICAL_RECURRENCE_ARRAY_MAX) {
            break;
        }
        values.push_back(value);
    }
    return values;
}

// A BY list that names nothing, or only what the start names anyway.
template <std::size_t N>
bool NothingBeyond(const short (&list)[N], int startValue) {
    const std::vector<short> values = ListValues(list);
    return values.empty() || (values.size() == 1 && values.front() == startValue);
}

template <std::size_t N>
bool Empty(const short (&list)[N]) {
    return ListValues(list).empty();
}

bool HasAny(icalcomponent* event, icalproperty_kind kind) {
    return icalcomponent_get_first_property(event, kind) != nullptr;
}

Repeat RuleRepeat(const icalrecurrencetype& rule, const DateParts& start) {
    const bool plain = rule.interval == 1 && rule.count == 0 && icaltime_is_null_time(rule.until) &&
                       (rule.rscale == nullptr || *rule.rscale == '\0') && Empty(rule.by_second) &&
                       Empty(rule.by_minute) && Empty(rule.by_hour) && Empty(rule.by_day) &&
                       Empty(rule.by_year_day) && Empty(rule.by_week_no) &&
                       Empty(rule.by_set_pos) && NothingBeyond(rule.by_month_day, start.day);
    if (!plain) {
        return Repeat::Unsupported;
    }
    if (rule.freq == ICAL_YEARLY_RECURRENCE && NothingBeyond(rule.by_month, start.month)) {
        return Repeat::Yearly;
    }
    if (rule.freq == ICAL_MONTHLY_RECURRENCE && Empty(rule.by_month)) {
        return Repeat::Monthly;
    }
    return Repeat::Unsupported;
}

// How the event repeats. Extra dates, left-out dates and changed occurrences have no place in
// a row.
Repeat RepeatOf(icalcomponent* event, const DateParts& start) {
    if (HasAny(event, ICAL_RDATE_PROPERTY) || HasAny(event, ICAL_EXDATE_PROPERTY) ||
        HasAny(event, ICAL_EXRULE_PROPERTY) || HasAny(event, ICAL_RECURRENCEID_PROPERTY)) {
        return Repeat::Unsupported;
    }
    switch (icalcomponent_count_properties(event, ICAL_RRULE_PROPERTY)) {
    case 0:
        return Repeat::Once;
    case 1:
        return RuleRepeat(
            icalproperty_get_rrule(icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)),
            start);
    default:
        return Repeat::Unsupported;
    }
}

// The day a time falls on. A time in UTC falls on the day it is here; a date, a floating time
// and a time of a named zone are on the day they are written with.
std::optional<Date> DayOf(const icaltimetype& time) {
    if (icaltime_is_null_time(time)) {
        return std::nullopt;
    }
    if (!time.is_date && icaltime_is_utc(time)) {
        const std::time_t moment = icaltime_as_timet(time);
        std::tm local{};
        if (localtime_r(&moment, &local) == nullptr) {
            return std::nullopt;
        }
        return Date{std::chrono::year(local.tm_year + 1900),
                    std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                    std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    }
    const Date day{std::chrono::year(time.year),
                   std::chrono::month(static_cast<unsigned>(time.month)),
                   std::chrono::day(static_cast<unsigned>(time.day))};
    return day.ok() ? std::optional(day) : std::nullopt;
}

// A date as the moment it begins, so that durations of hours can be added to it.
icaltimetype AsMoment(icaltimetype time) {
    if (time.is_date) {
        time.is_date = 0;
        time.hour = time.minute = time.second = 0;
    }
    return time;
}

// Where an alarm's duration counts from: the start, or with RELATED=END the end, which for an
// event without one is a day after a start date and the start itself after a start time.
icaltimetype AlarmBase(icalcomponent* event, icalproperty* trigger, const icaltimetype& start) {
    icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
    if (related == nullptr || icalparameter_get_related(related) != ICAL_RELATED_END) {
        return AsMoment(start);
    }
    const icaltimetype end = icalcomponent_get_dtend(event);
    if (!icaltime_is_null_time(end)) {
        return AsMoment(end);
    }
    return start.is_date ? icaltime_add(AsMoment(start), icaldurationtype_from_int(24 * 60 * 60))
                         : start;
}

// The lead days: the most days between the day an alarm rings and the day the event starts,
// counting only alarms that ring before that day. An alarm at 9:00 the evening before a whole-day
// event is a day ahead, as its user meant it.
int LeadDays(icalcomponent* event, const icaltimetype& start, Date startDay) {
    int lead = 0;
    for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
         alarm != nullptr; alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        for (icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
             trigger != nullptr;
             trigger = icalcomponent_get_next_property(alarm, ICAL_TRIGGER_PROPERTY)) {
            const icaltriggertype when = icalproperty_get_trigger(trigger);
            const icaltimetype ring =
                icaltime_is_null_time(when.time)
                    ? icaltime_add(AlarmBase(event, trigger, start), when.duration)
                    : when.time;
            if (const std::optional<Date> ringDay = DayOf(ring)) {
                const auto days = std::chrono::sys_days(startDay) - std::chrono::sys_days(*ringDay);
                lead = std::max(lead, static_cast<int>(days.count()));
            }
        }
    }
    return lead;
}

// libical drops a property it cannot read and leaves an X-LIC-ERROR in its place: a rule or an
// alarm time read that way would make the event another one than it is.
bool LostProperties(icalcomponent* event) {
    if (HasAny(event, ICAL_XLICERROR_PROPERTY)) {
        return true;
    }
    for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
         alarm != nullptr; alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        if (HasAny(alarm, ICAL_XLICERROR_PROPERTY)) {
            return true;
        }
    }
    return false;
}

// The event as a row holds it, or nothing when it has no place in the table.
std::optional<CalendarEvent> EventOf(icalcomponent* event, Date today) {
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED || LostProperties(event)) {
        return std::nullopt;
    }
    const icaltimetype start = icalcomponent_get_dtstart(event);
    const std::optional<Date> startDay = DayOf(start);
    const char* summary = icalcomponent_get_summary(event);
    if (!startDay || summary == nullptr || *summary == '\0') {
        return std::nullopt;
    }
    const DateParts parts = SplitDate(*startDay);
    CalendarEvent result{OneLineName(summary), parts.day, std::nullopt, std::nullopt,
                         LeadDays(event, start, *startDay)};
    switch (RepeatOf(event, parts)) {
    case Repeat::Once:
        if (*startDay < today) {
            return std::nullopt;
        }
        result.month = parts.month;
        result.year = parts.year;
        return result;
    case Repeat::Yearly:
        result.month = parts.month;
        return result;
    case Repeat::Monthly:
        return result;
    case Repeat::Unsupported:
        break;
    }
    return std::nullopt;
}

void ReadEvents(icalcomponent* calendar, Date today, CalendarReading& reading) {
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event != nullptr;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (std::optional<CalendarEvent> taken = EventOf(event, today)) {
            reading.events.push_back(std::move(*taken));
        } else {
            ++reading.skipped;
        }
    }
}

} // namespace

CalendarReading ReadICalendar(std::string_view text, Date today) {
    const IcalComponent root(icalparser_parse_string(std::string(text).c_str()));
    CalendarReading reading;
    if (root == nullptr) {
        return reading;
    }
    // Several calendars in one text come under one root of their own.
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        ReadEvents(root.get(), today, reading);
        return reading;
    }
    for (icalcomponent* calendar =
             icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
         calendar != nullptr;
         calendar = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
        ReadEvents(calendar, today, reading);
    }
    return reading;
}

} // namespace ternak
