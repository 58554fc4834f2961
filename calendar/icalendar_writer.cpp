#include "calendar/icalendar_writer.h"

#include "calendar/event_uids.h"
#include "calendar/ical_handles.h"
#include "calendar/month_days.h"
#include "events/integer_text.h"
#include "events/next_date_text.h"
#include "events/normalize.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>

namespace ternak {
namespace {

icaltimetype DateValue(Date date) {
    const DateParts parts = SplitDate(date);
    icaltimetype value = icaltime_null_date();
    value.year = parts.year;
    value.month = parts.month;
    value.day = parts.day;
    return value;
}

// A date part cell as its number, or the next date's part where the cell is empty.
int PartOr(const std::string& cell, int fallback) {
    return cell.empty() ? fallback : ParseInteger(cell);
}

// The row's own day, and its month for a yearly or one-time row; its year for a one-time row.
struct RowDate {
    int day;
    std::optional<int> month;
    std::optional<int> year;
};

// Raises ConversionError for a day or month that no date has, as the table does for such a row.
RowDate RowDateOf(const EventTable& table, int row, Date next) {
    const DateParts parts = SplitDate(next);
    const int day = PartOr(table.Cells(ColDay, row), parts.day);
    if (!table.Cells(ColYear, row).empty()) {
        const int month = PartOr(table.Cells(ColMonth, row), parts.month);
        const int year = ParseInteger(table.Cells(ColYear, row));
        return {day, month, year};
    }
    std::optional<int> month;
    if (!table.Cells(ColMonth, row).empty()) {
        month = ParseInteger(table.Cells(ColMonth, row));
    }
    MakeDate(2000, static_cast<std::uint16_t>(month.value_or(1)), static_cast<std::uint16_t>(day));
    return {day, month, std::nullopt};
}

// Where the exported event starts: a one-time row's own date; for a repeating row the first of
// its days (a shorter month's last day standing in) on or after its next date, which is the next
// date itself unless the row was closed or its date typed over.
Date StartOf(const RowDate& date, Date next) {
    if (date.year) {
        return MakeDate(static_cast<std::uint16_t>(*date.year),
                        static_cast<std::uint16_t>(*date.month),
                        static_cast<std::uint16_t>(date.day));
    }
    return FirstRepeatFrom(next, date.day, date.month);
}

// Sets the list to the values, ended by the end mark.
template <std::size_t N>
void SetList(short (&list)[N], std::initializer_list<short> values) {
    std::copy(values.begin(), values.end(), list);
    list[values.size()] = ICAL_RECURRENCE_ARRAY_MAX;
}

// Day D of every month, or of the row's month every year, and the month's last day where the
// month is shorter, as the row moves on: other calendars read it as the table does.
void AddRule(icalcomponent* event, const RowDate& date) {
    if (date.year) {
        return;
    }
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    rule.freq = date.month ? ICAL_YEARLY_RECURRENCE : ICAL_MONTHLY_RECURRENCE;
    const bool leapDay = date.month == 2 && date.day == 29;
    if (leapDay) {
        SetList(rule.by_month, {2});
    }
    if (!date.month && date.day == 31) {
        SetList(rule.by_month_day, {-1});
    } else if (leapDay || (!date.month && date.day > 28)) {
        // 28 to D, the last of them that the month has.
        SetList(rule.by_month_day, {28, 29, 30});
        rule.by_month_day[date.day - 27] = ICAL_RECURRENCE_ARRAY_MAX;
        SetList(rule.by_set_pos, {-1});
    }
    icalcomponent_add_property(event, icalproperty_new_rrule(rule));
}

// libical writes a duration whose seconds, counted in 32 bits, come to zero as no time at all: a
// lead is written as at most 2^25 - 1 days, some 91,000 years, which no date of four-digit years
// tells from a longer one.
constexpr std::int64_t LongestLead = (std::int64_t{1} << 25) - 1;

// The lead days as a duration before the date (after it for a negative lead), in weeks where
// they make whole weeks. Counted in days: a lead of 24,855 days is more seconds than an int.
icaldurationtype LeadBefore(int leadDays) {
    const std::int64_t days = std::min(std::abs(std::int64_t{leadDays}), LongestLead);
    icaldurationtype duration = icaldurationtype_null_duration();
    duration.is_neg = leadDays > 0;
    if (days % 7 == 0) {
        duration.weeks = static_cast<unsigned>(days / 7);
    } else {
        duration.days = static_cast<unsigned>(days);
    }
    return duration;
}

// An alarm that shows the event its lead days before its date, as the wallpaper does.
icalcomponent* Alarm(const std::string& name, int leadDays) {
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = LeadBefore(leadDays);
    return icalcomponent_vanew(ICAL_VALARM_COMPONENT, icalproperty_new_action(ICAL_ACTION_DISPLAY),
                               icalproperty_new_description(name.c_str()),
                               icalproperty_new_trigger(trigger), nullptr);
}

icalcomponent* EventOfRow(const EventTable& table, int row, const DateContext& context,
                          const std::string& uid) {
    const std::string& name = table.Cells(ColName, row);
    const int leadDays = ParseInteger(table.Cells(ColLeadDays, row));
    const Date next = ParseNextDateText(table.Cells(ColNextDate, row), context);
    const RowDate date = RowDateOf(table, row, next);
    icaltimetype stamp = DateValue(context.today);
    stamp.is_date = 0;
    stamp.hour = stamp.minute = stamp.second = 0;
    icaltime_set_timezone(&stamp, icaltimezone_get_utc_timezone());

    icalcomponent* event = icalcomponent_vanew(
        ICAL_VEVENT_COMPONENT, icalproperty_new_uid(uid.c_str()), icalproperty_new_dtstamp(stamp),
        icalproperty_new_dtstart(DateValue(StartOf(date, next))),
        icalproperty_new_summary(name.c_str()), nullptr);
    AddRule(event, date);
    if (table.Cells(ColActive, row) == ActiveNo) {
        icalcomponent_add_property(event, icalproperty_new_status(ICAL_STATUS_CANCELLED));
    }
    icalcomponent_add_component(event, Alarm(name, leadDays));
    return event;
}

IcalComponent NewCalendar() {
    return IcalComponent(icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT,
                                             icalproperty_new_version("2.0"),
                                             icalproperty_new_prodid("-//ternak//ternak-cli//RU"),
                                             icalproperty_new_calscale("GREGORIAN"), nullptr));
}

std::string TextOf(const IcalComponent& calendar) {
    const IcalText text(icalcomponent_as_ical_string_r(calendar.get()));
    return text.get();
}

} // namespace

std::string ICalendarOfTable(const EventTable& table, const DateContext& context) {
    EventTable ordered = table;
    NormalizeEvents(ordered, context);
    EventUids uidOf;
    const IcalComponent calendar = NewCalendar();
    for (int row = 1; row < ordered.RowCount(); ++row) {
        if (!ordered.Cells(ColName, row).empty()) {
            icalcomponent_add_component(calendar.get(),
                                        EventOfRow(ordered, row, context, uidOf(ordered, row)));
        }
    }
    return TextOf(calendar);
}

std::string CalendarObjectOfRow(const EventTable& table, int row, const DateContext& context,
                                const std::string& uid) {
    icalcomponent* event = EventOfRow(table, row, context, uid);
    const DateParts next = SplitDate(ParseNextDateText(table.Cells(ColNextDate, row), context));
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d", int{next.year}, int{next.month},
                  int{next.day});
    icalproperty* nextDate = icalproperty_new_x(stamp);
    icalproperty_set_x_name(nextDate, NextDateProperty);
    icalcomponent_add_property(event, nextDate);
    const IcalComponent calendar = NewCalendar();
    icalcomponent_add_component(calendar.get(), event);
    return TextOf(calendar);
}

} // namespace ternak
