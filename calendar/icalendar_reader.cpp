#include "calendar/icalendar_reader.h"

#include "calendar/capitals.h"
#include "calendar/component_limits.h"
#include "calendar/ical_handles.h"
#include "calendar/icalendar_writer.h"
#include "calendar/month_days.h"
#include "calendar/windows_zones.h"
#include "calendar/zone_files.h"
#include "common/errors.h"
#include "platform/system/today.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ternak {
namespace {

enum class Repeat { Once, Yearly, Monthly };

// How an event repeats and the day of the month it keeps.
struct RowRule {
    Repeat repeat;
    int day;
};

using RuleOrReason = std::variant<RowRule, SkipReason>;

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

template <std::size_t N>
bool Empty(const short (&list)[N]) {
    return ListValues(list).empty();
}

bool HasAny(icalcomponent* event, icalproperty_kind kind) {
    return icalcomponent_get_first_property(event, kind) != nullptr;
}

int LengthOf(const DateParts& date) {
    return static_cast<int>(static_cast<unsigned>(
        (std::chrono::year(date.year) / std::chrono::month(date.month) / std::chrono::last).day()));
}

// The day of the month a rule's BYMONTHDAY and BYSETPOS keep: the start's own, the month's last
// (-1: the longest the month can be), or day D clamped to a shorter month's last day as
// "28,...,D" with BYSETPOS=-1. Nothing for other days.
std::optional<int> RuleDay(const icalrecurrencetype& rule, const DateParts& start,
                           std::optional<int> month) {
    const std::vector<short> days = ListValues(rule.by_month_day);
    const std::vector<short> positions = ListValues(rule.by_set_pos);
    if (positions.empty()) {
        if (days.empty() || (days.size() == 1 && days.front() == start.day)) {
            return start.day;
        }
        if (days.size() == 1 && days.front() == -1) {
            return LongestMonth(month);
        }
        return std::nullopt;
    }
    const bool lastOfARun = positions.size() == 1 && positions.front() == -1 && !days.empty() &&
                            days.front() >= 1 && days.front() <= 28 && days.back() <= 31 &&
                            std::adjacent_find(days.begin(), days.end(), [](short a, short b) {
                                return b != a + 1;
                            }) == days.end();
    return lastOfARun ? std::optional<int>(days.back()) : std::nullopt;
}

SkipReason FrequencyReason(icalrecurrencetype_frequency frequency) {
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE:
    case ICAL_MINUTELY_RECURRENCE:
    case ICAL_HOURLY_RECURRENCE:
        return SkipReason::RuleTooOften;
    case ICAL_DAILY_RECURRENCE:
        return SkipReason::DailyRule;
    case ICAL_WEEKLY_RECURRENCE:
        return SkipReason::WeeklyRule;
    default:
        return SkipReason::UnreadableRule;
    }
}

RuleOrReason RuleOf(const icalrecurrencetype& rule, const DateParts& start) {
    if (rule.freq != ICAL_YEARLY_RECURRENCE && rule.freq != ICAL_MONTHLY_RECURRENCE) {
        return FrequencyReason(rule.freq);
    }
    if (rule.interval != 1) {
        return SkipReason::RuleWithInterval;
    }
    if (rule.count != 0) {
        return SkipReason::RuleWithCount;
    }
    if (!icaltime_is_null_time(rule.until)) {
        return SkipReason::RuleWithEnd;
    }
    if (!Empty(rule.by_day)) {
        return SkipReason::RuleOnWeekdays;
    }
    const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
    const std::vector<short> months = ListValues(rule.by_month);
    const bool ownMonth =
        months.empty() || (yearly && months.size() == 1 && months.front() == start.month);
    if ((rule.rscale != nullptr && *rule.rscale != '\0') || !Empty(rule.by_second) ||
        !Empty(rule.by_minute) || !Empty(rule.by_hour) || !Empty(rule.by_year_day) ||
        !Empty(rule.by_week_no) || !ownMonth) {
        return SkipReason::RuleOnOtherDays;
    }
    const std::optional<int> month = yearly ? std::optional<int>(start.month) : std::nullopt;
    const std::optional<int> day = RuleDay(rule, start, month);
    // The start is the rule's day, or the last day of a month too short for it.
    if (!day || *day > LongestMonth(month) || start.day != std::min(*day, LengthOf(start))) {
        return SkipReason::RuleOnOtherDays;
    }
    return RowRule{yearly ? Repeat::Yearly : Repeat::Monthly, *day};
}

// How the event repeats. A rule that no row can follow is the reason, before anything else the
// event has; extra dates, left-out dates and changed occurrences have no place in a row either.
RuleOrReason RepeatOf(icalcomponent* event, const DateParts& start) {
    RuleOrReason rule = RowRule{Repeat::Once, start.day};
    switch (icalcomponent_count_properties(event, ICAL_RRULE_PROPERTY)) {
    case 0:
        break;
    case 1:
        rule = RuleOf(
            icalproperty_get_rrule(icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)),
            start);
        break;
    default:
        return SkipReason::SeveralRules;
    }
    if (std::holds_alternative<SkipReason>(rule)) {
        return rule;
    }
    if (HasAny(event, ICAL_RDATE_PROPERTY)) {
        return SkipReason::ExtraDates;
    }
    if (HasAny(event, ICAL_EXDATE_PROPERTY) || HasAny(event, ICAL_EXRULE_PROPERTY)) {
        return SkipReason::LeftOutDates;
    }
    if (HasAny(event, ICAL_RECURRENCEID_PROPERTY)) {
        return SkipReason::ChangedOccurrence;
    }
    return rule;
}

constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;

// A moment as seconds since 1970 began: on UTC's clock for a time with a zone, on the clock of
// the day it is written with for a date (its midnight) or a floating time. Counted in 64 bits, as
// libical's own count of seconds ends before 1970 and after 2038.
struct Moment {
    std::int64_t seconds = 0;
    bool utc = false;
};

std::optional<Moment> MomentOf(icaltimetype time) {
    if (icaltime_is_null_time(time)) {
        return std::nullopt;
    }
    const bool zoned = !time.is_date && time.zone != nullptr;
    if (zoned && icaltime_is_utc(time) == 0) {
        time = icaltime_convert_to_zone(time, icaltimezone_get_utc_timezone());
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
    return Moment{midnight + time.hour * 3600 + time.minute * 60 + time.second, zoned};
}

// A duration's seconds, which run to tens of millions of years (weeks and days each count up to
// 2^32).
std::int64_t SecondsOf(const icaldurationtype& duration) {
    const std::int64_t seconds =
        ((std::int64_t{duration.weeks} * 7 + duration.days) * 24 + duration.hours) * 3600 +
        std::int64_t{duration.minutes} * 60 + duration.seconds;
    return duration.is_neg ? -seconds : seconds;
}

// The number of the day a moment falls on, counted from 1 January 1970: a moment of a zone falls
// on the day it is here.
std::int64_t DayNumber(const Moment& moment) {
    std::int64_t seconds = moment.seconds;
    if (moment.utc) {
        const std::chrono::sys_seconds utc{std::chrono::seconds(moment.seconds)};
        if (const std::optional<std::chrono::seconds> offset = platform::UtcOffsetAt(utc)) {
            seconds += offset->count();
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
// event is a day ahead, as its user meant it. An alarm libical could not read whole is left out:
// when it rings is not known. More days than a row's lead days cell holds are the most it holds.
int LeadDays(icalcomponent* event, const icaltimetype& start, Date startDay) {
    const std::int64_t startNumber = std::chrono::sys_days(startDay).time_since_epoch().count();
    std::int64_t lead = 0;
    for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
         alarm != nullptr; alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        if (HasAny(alarm, ICAL_XLICERROR_PROPERTY)) {
            continue;
        }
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

// libical drops a property it cannot read and leaves an X-LIC-ERROR naming it in its place
// ("No value for DESCRIPTION property", "Can't parse as RECUR value in RRULE property"). Most are
// of no matter to a row (an empty DESCRIPTION, LOCATION or CATEGORIES is common); one that held
// the start or the dates the event repeats on would make it another event.
bool LostProperty(icalcomponent* event, std::string_view name) {
    std::string mark = " ";
    mark.append(name).append(" property");
    for (icalproperty* error = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY);
         error != nullptr;
         error = icalcomponent_get_next_property(event, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(error);
        const std::string_view message = text != nullptr ? text : "";
        // The lost value follows the colon, and could name any property.
        if (message.substr(0, message.find(':')).find(mark) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool LostAny(icalcomponent* event, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(),
                       [event](std::string_view name) { return LostProperty(event, name); });
}

bool IsMicrosoftAllDay(icalcomponent* event) {
    for (icalproperty* mark = icalcomponent_get_first_property(event, ICAL_X_PROPERTY);
         mark != nullptr; mark = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(mark);
        const char* value = icalproperty_get_x(mark);
        if (name != nullptr && value != nullptr &&
            SameInCapitals(name, "X-MICROSOFT-CDO-ALLDAYEVENT") && SameInCapitals(value, "TRUE")) {
            return true;
        }
    }
    return false;
}

// The start with its zone: one of the file's VTIMEZONEs or of the zone database, as libical
// finds them, else a zone Windows names its own way. Outlook writes a whole-day event as
// midnight, of UTC or of a zone, and marks it: its date is the one written.
icaltimetype StartOf(icalcomponent* event) {
    icaltimetype start = icalcomponent_get_dtstart(event);
    if (start.is_date || icaltime_is_null_time(start)) {
        return start;
    }
    if (start.hour == 0 && start.minute == 0 && start.second == 0 && IsMicrosoftAllDay(event)) {
        start.zone = nullptr;
        return start;
    }
    icalproperty* property = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (start.zone == nullptr && tzid != nullptr) {
        if (const auto zone = ZoneOfWindowsName(icalparameter_get_tzid(tzid))) {
            start.zone = icaltimezone_get_builtin_timezone(std::string(*zone).c_str());
        }
    }
    return start;
}

// Why a row takes nothing from an event, and the day the reason names.
struct Refusal {
    SkipReason reason;
    std::optional<Date> day;
};

// What the row takes from an event, or why it takes nothing.
using Outcome = std::variant<CalendarEvent, Refusal>;

Outcome Skip(SkipReason reason, std::optional<Date> day = std::nullopt) {
    return Refusal{reason, day};
}

// Whether a closed or past event is a row's: so for the rows another ternak synced, which hold
// what the table holds.
enum class Holding { WhatIsAhead, EveryRow };

// Only what the row needs makes an event unreadable: its start, its rule and its name.
Outcome OutcomeOf(icalcomponent* event, Date today, Holding holding = Holding::WhatIsAhead) {
    if (holding == Holding::WhatIsAhead &&
        icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) {
        return Skip(SkipReason::Cancelled);
    }
    if (LostProperty(event, "DTSTART")) {
        return Skip(SkipReason::UnreadableStart);
    }
    const icaltimetype start = StartOf(event);
    const std::optional<Date> startDay = DayOf(start);
    if (!startDay) {
        return Skip(SkipReason::NoStart);
    }
    const char* summary = icalcomponent_get_summary(event);
    if (summary == nullptr || *summary == '\0') {
        return Skip(SkipReason::NoName);
    }
    if (LostAny(event, {"RRULE", "EXRULE", "RDATE", "EXDATE", "RECURRENCE-ID"})) {
        return Skip(SkipReason::UnreadableRule);
    }
    const DateParts parts = SplitDate(*startDay);
    const RuleOrReason rule = RepeatOf(event, parts);
    if (const SkipReason* reason = std::get_if<SkipReason>(&rule)) {
        return Skip(*reason);
    }
    const RowRule& row = std::get<RowRule>(rule);
    CalendarEvent result{OneLineName(summary), row.day, std::nullopt, std::nullopt,
                         LeadDays(event, start, *startDay)};
    switch (row.repeat) {
    case Repeat::Once:
        if (*startDay < today && holding == Holding::WhatIsAhead) {
            return Skip(SkipReason::PastOneTime, startDay);
        }
        result.month = parts.month;
        result.year = parts.year;
        break;
    case Repeat::Yearly:
        result.month = parts.month;
        break;
    case Repeat::Monthly:
        break;
    }
    return result;
}

std::string NameOf(icalcomponent* event) {
    const char* summary = icalcomponent_get_summary(event);
    return OneLineName(summary != nullptr ? summary : "");
}

void ReadEvents(icalcomponent* calendar, Date today, CalendarReading& reading) {
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event != nullptr;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        Outcome outcome = OutcomeOf(event, today);
        if (CalendarEvent* taken = std::get_if<CalendarEvent>(&outcome)) {
            reading.events.push_back(std::move(*taken));
        } else {
            const Refusal& refusal = std::get<Refusal>(outcome);
            reading.skipped.push_back({NameOf(event), refusal.reason, refusal.day});
        }
    }
}

// The date another ternak wrote as the row's next date, if any that is a date.
std::optional<Date> SyncedNextDate(icalcomponent* event) {
    for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_X_PROPERTY);
         property != nullptr; property = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(property);
        const char* value = icalproperty_get_x(property);
        if (name == nullptr || value == nullptr || std::string_view(name) != NextDateProperty) {
            continue;
        }
        const icaltimetype date = icaltime_from_string(value);
        if (icaltime_is_null_time(date) || !date.is_date) {
            return std::nullopt;
        }
        try {
            return MakeDate(static_cast<std::uint16_t>(date.year),
                            static_cast<std::uint16_t>(date.month),
                            static_cast<std::uint16_t>(date.day));
        } catch (const ConversionError&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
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

// The text's calendar (or calendars, under a root of their own); none for a text libical cannot
// read. Raises as RequireBoundedComponents does.
IcalComponent ParsedCalendar(std::string_view text, std::string_view path) {
    const std::string lines = AsLibicalText(text);
    RequireBoundedComponents(lines, path);
    FindZoneFiles();
    return IcalComponent(icalparser_parse_string(lines.c_str()));
}

} // namespace

std::optional<EventObject> ReadEventObject(std::string_view text, std::string_view path,
                                           Date today) {
    const IcalComponent calendar = ParsedCalendar(text, path);
    icalcomponent* event =
        calendar == nullptr
            ? nullptr
            : icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
    if (event == nullptr) {
        return std::nullopt;
    }
    const char* uid = icalcomponent_get_uid(event);
    EventObject object{uid != nullptr ? uid : "", SkippedEvent{}};
    const std::optional<Date> nextDate = SyncedNextDate(event);
    Outcome outcome = OutcomeOf(event, today, nextDate ? Holding::EveryRow : Holding::WhatIsAhead);
    if (CalendarEvent* taken = std::get_if<CalendarEvent>(&outcome)) {
        object.content = ObjectRow{std::move(*taken), nextDate,
                                   icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED};
    } else {
        const Refusal& refusal = std::get<Refusal>(outcome);
        object.content = SkippedEvent{NameOf(event), refusal.reason, refusal.day};
    }
    return object;
}

CalendarReading ReadICalendar(std::string_view text, std::string_view path, Date today) {
    const IcalComponent root = ParsedCalendar(text, path);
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
