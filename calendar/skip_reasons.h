#pragma once

#include "common/messages.h"
#include "events/dates.h"

#include <optional>
#include <string>
#include <string_view>

namespace ternak {

// Why an event of a calendar or an address book became no row.
enum class SkipReason {
    Cancelled,
    NoStart,
    UnreadableStart,
    NoName,
    PastOneTime,
    UnreadableRule,
    SeveralRules,
    RuleTooOften,
    DailyRule,
    WeeklyRule,
    RuleWithInterval,
    RuleWithCount,
    RuleWithEnd,
    RuleOnWeekdays,
    RuleOnOtherDays,
    ExtraDates,
    LeftOutDates,
    ChangedOccurrence,
    NoNextDateToday,
    UnreadableBirthday,
    OtherCharset,
};

struct SkippedEvent {
    std::string name;
    SkipReason reason;
    // The day the reason names, for a one-time event in the past.
    std::optional<Date> day;

    friend bool operator==(const SkippedEvent&, const SkippedEvent&) = default;
};

// The reason's fixed text, the same in every message.
std::string_view SkipReasonText(SkipReason reason, Language language);

// In English `skipped "Name": reason`, as ternak-cli tells it; in Russian `«Name» — reason`, as a
// window lists it. The day follows in the user's format where the reason names one.
std::string SkipMessage(const SkippedEvent& skipped, const DateFormat& format, Language language);

} // namespace ternak
