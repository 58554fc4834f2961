#include "calendar/skip_reasons.h"

#include <array>
#include <utility>

namespace ternak {
namespace {

// Every reason and its text, in one place, so that the texts can be listed for the user.
constexpr std::array<std::pair<SkipReason, std::string_view>, 21> ReasonTexts{{
    {SkipReason::Cancelled, "cancelled"},
    {SkipReason::NoStart, "no start"},
    {SkipReason::UnreadableStart, "unreadable start"},
    {SkipReason::NoName, "no name"},
    {SkipReason::PastOneTime, "one-time event in the past"},
    {SkipReason::UnreadableRule, "unreadable rule"},
    {SkipReason::SeveralRules, "more than one rule"},
    {SkipReason::RuleTooOften, "rule repeating within a day"},
    {SkipReason::DailyRule, "daily rule"},
    {SkipReason::WeeklyRule, "weekly rule"},
    {SkipReason::RuleWithInterval, "rule with an interval"},
    {SkipReason::RuleWithCount, "rule with a count"},
    {SkipReason::RuleWithEnd, "rule with an end"},
    {SkipReason::RuleOnWeekdays, "rule on weekdays"},
    {SkipReason::RuleOnOtherDays, "rule on other days than the start"},
    {SkipReason::ExtraDates, "extra dates"},
    {SkipReason::LeftOutDates, "left-out dates"},
    {SkipReason::ChangedOccurrence, "changed occurrence"},
    {SkipReason::NoNextDateToday, "no next date today"},
    {SkipReason::UnreadableBirthday, "unreadable birthday"},
    {SkipReason::OtherCharset, "character set other than UTF-8"},
}};

} // namespace

std::string_view SkipReasonText(SkipReason reason) {
    for (const auto& [known, text] : ReasonTexts) {
        if (known == reason) {
            return text;
        }
    }
    return "unknown";
}

std::string SkipMessage(const SkippedEvent& skipped, const DateFormat& format) {
    std::string message = "skipped \"" + skipped.name + "\": ";
    message += SkipReasonText(skipped.reason);
    if (skipped.day) {
        message += ": " + FormatDateText(*skipped.day, WithFourDigitYear(format));
    }
    return message;
}

} // namespace ternak
