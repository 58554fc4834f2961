#include "calendar/icalendar_writer.h"

#include "calendar/ical_handles.h"
#include "events/integer_text.h"
#include "events/next_date_text.h"
#include "events/normalize.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <map>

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

// 64 bits of FNV-1a: the same on every system and in every run.
std::uint64_t ContentHash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    return hash;
}

// The row's UID; rows alike in all four cells are told apart by their count.
class UidMaker {
public:
    std::string operator()(const EventTable& table, int row) {
        std::string content;
        for (const EventColumn column : {ColDay, ColMonth, ColYear, ColName}) {
            content += table.Cells(column, row);
            content += '\x1f';
        }
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx",
                      static_cast<unsigned long long>(ContentHash(content)));
        const int seen = ++seen_[content];
        return std::string(hex) + (seen > 1 ? "-" + std::to_string(seen) : "") + "@ternak";
    }

private:
    std::map<std::string, int> seen_;
};

void AddRule(icalcomponent* event, const EventTable& table, int row) {
    if (!table.Cells(ColYear, row).empty()) {
        return;
    }
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    rule.freq =
        table.Cells(ColMonth, row).empty() ? ICAL_MONTHLY_RECURRENCE : ICAL_YEARLY_RECURRENCE;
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
    icaltimetype stamp = DateValue(context.today);
    stamp.is_date = 0;
    stamp.hour = stamp.minute = stamp.second = 0;
    icaltime_set_timezone(&stamp, icaltimezone_get_utc_timezone());

    icalcomponent* event = icalcomponent_vanew(
        ICAL_VEVENT_COMPONENT, icalproperty_new_uid(uid.c_str()), icalproperty_new_dtstamp(stamp),
        icalproperty_new_dtstart(DateValue(next)), icalproperty_new_summary(name.c_str()), nullptr);
    AddRule(event, table, row);
    if (table.Cells(ColActive, row) == ActiveNo) {
        icalcomponent_add_property(event, icalproperty_new_status(ICAL_STATUS_CANCELLED));
    }
    icalcomponent_add_component(event, Alarm(name, leadDays));
    return event;
}

} // namespace

std::string ICalendarOfTable(const EventTable& table, const DateContext& context) {
    EventTable ordered = table;
    NormalizeEvents(ordered, context);
    UidMaker uidOf;
    const IcalComponent calendar(
        icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                            icalproperty_new_prodid("-//ternak//ternak-cli//RU"),
                            icalproperty_new_calscale("GREGORIAN"), nullptr));
    for (int row = 1; row < ordered.RowCount(); ++row) {
        if (!ordered.Cells(ColName, row).empty()) {
            icalcomponent_add_component(calendar.get(),
                                        EventOfRow(ordered, row, context, uidOf(ordered, row)));
        }
    }
    const IcalText text(icalcomponent_as_ical_string_r(calendar.get()));
    return text.get();
}

} // namespace ternak
