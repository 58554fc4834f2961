#include "calendar/icalendar_reader.h"

#include "calendar/component_limits.h"
#include "calendar/ical_handles.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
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

constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;

// A moment as seconds since 1970 began: on UTC's clock for a time in UTC, on the clock of the
// day it is written with for a date (its midnight), a floating time or a time of a named zone.
// Counted in 64 bits, as libical's own count of seconds ends before 1970 and after 2038.
struct Moment {
    std::int64_t seconds = 0;
    bool utc = false;
};

std::optional<Moment> MomentOf(const icaltimetype& time) {
    if (icaltime_is_null_time(time)) {
        return std::nullopt;
    }
    const Date day{std::chrono::year(time.year),
                   std::chrono::month(static_cast<unsigned>(time.month)),
                   std::chrono::day(static_cast<unsigned>(time.day))};
    if (!day.ok()) {
        return std::nullopt;
    }
    const std::int64_t midnight =
        std::chrono::sys_days(day).time_since_epoch().count() * SecondsPerDay;
    if (time.is_date) {
        return Moment{midnight, false};
    }
    return Moment{midnight + time.hour * 3600 + time.minute * 60 + time.second,
                  icaltime_is_utc(time) != 0};
}

// A duration's seconds, which run to tens of millions of years (weeks and days each count up to
// 2^32).
std::int64_t SecondsOf(const icaldurationtype& duration) {
    const std::int64_t seconds =
        ((std::int64_t{duration.weeks} * 7 + duration.days) * 24 + duration.hours) * 3600 +
        std::int64_t{duration.minutes} * 60 + duration.seconds;
    return duration.is_neg ? -seconds : seconds;
}

// The number of the day a moment falls on, counted from 1 January 1970: a moment in UTC falls on
// the day it is here.
std::int64_t DayNumber(const Moment& moment) {
    std::int64_t seconds = moment.seconds;
    if (moment.utc) {
        const std::time_t utc = static_cast<std::time_t>(moment.seconds);
        std::tm local{};
        if (localtime_r(&utc, &local) != nullptr) {
            seconds += local.tm_gmtoff;
        }
    }
    return seconds / SecondsPerDay - (seconds % SecondsPerDay < 0 ? 1 : 0);
}

// The day a time falls on.
std::optional<Date> DayOf(const icaltimetype& time) {
    const std::optional<Moment> moment = MomentOf(time);
    if (!moment) {
        return std::nullopt;
    }
    const Date day{std::chrono::sys_days(std::chrono::days(DayNumber(*moment)))};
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

// When an alarm rings: at its moment, or its duration after where that counts from.
std::optional<Moment> RingOf(icalcomponent* event, icalproperty* trigger,
                             const icaltimetype& start) {
    const icaltriggertype when = icalproperty_get_trigger(trigger);
    if (!icaltime_is_null_time(when.time)) {
        return MomentOf(when.time);
    }
    std::optional<Moment> ring = MomentOf(AlarmBase(event, trigger, start));
    if (ring) {
        ring->seconds += SecondsOf(when.duration);
    }
    return ring;
}

// The lead days: the most days between the day an alarm rings and the day the event starts,
// counting only alarms that ring before that day. An alarm at 9:00 the evening before a whole-day
// event is a day ahead, as its user meant it. More days than a row's lead days cell holds are the
// most it holds.
int LeadDays(icalcomponent* event, const icaltimetype& start, Date startDay) {
    const std::int64_t startNumber = std::chrono::sys_days(startDay).time_since_epoch().count();
    std::int64_t lead = 0;
    for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
         alarm != nullptr; alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        for (icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
             trigger != nullptr;
             trigger = icalcomponent_get_next_property(alarm, ICAL_TRIGGER_PROPERTY)) {
            if (const std::optional<Moment> ring = RingOf(event, trigger, start)) {
                lead = std::max(lead, startNumber - DayNumber(*ring));
            }
        }
    }
    return static_cast<int>(std::min<std::int64_t>(lead, std::numeric_limits<std::int32_t>::max()));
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

// The text as libical reads it whole: its lines ended by LF, whether they were by CR LF, CR or
// LF, and a NUL, which would end the text there, a blank.
std::string AsLibicalText(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                continue;
            }
            lines += '\n';
        } else {
            lines += text[i] == '\0' ? ' ' : text[i];
        }
    }
    return lines;
}

} // namespace

CalendarReading ReadICalendar(std::string_view text, std::string_view path, Date today) {
    const std::string lines = AsLibicalText(text);
    RequireBoundedComponents(lines, path);
    const IcalComponent root(icalparser_parse_string(lines.c_str()));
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
