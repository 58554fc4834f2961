/*
 * Turns the reason an event was skipped into text in English or Russian. One constant table pairs
 * each reason with both wordings; the lookup searches it, and the message builder puts the found
 * text between the event's name and an optional day. Nothing here changes after start-up, and the
 * returned views point at string literals, so they stay valid for the whole run.
 */
#include "calendar/skip_reasons.h"

#include <array>

namespace ternak {
namespace {

// An entry is found by its reason field, not by its position, so the order of the table need not
// follow the enum.
struct ReasonTexts {
    SkipReason reason;
    std::string_view english;
    std::string_view russian;
};

// Every reason with its English text, which ternak-cli prints for scripts, and its Russian one,
// which the windows show: in one place, so that neither language misses a reason.
constexpr std::array<ReasonTexts, 21> Reasons{{
    {SkipReason::Cancelled, "cancelled", "отменено"},
    {SkipReason::NoStart, "no start", "нет даты начала"},
    {SkipReason::UnreadableStart, "unreadable start", "дата начала не читается"},
    {SkipReason::NoName, "no name", "нет названия"},
    {SkipReason::PastOneTime, "one-time event in the past", "разовое событие в прошлом"},
    {SkipReason::UnreadableRule, "unreadable rule", "правило повторения не читается"},
    {SkipReason::SeveralRules, "more than one rule", "больше одного правила повторения"},
    {SkipReason::RuleTooOften, "rule repeating within a day", "повторение несколько раз в день"},
    {SkipReason::DailyRule, "daily rule", "ежедневное повторение"},
    {SkipReason::WeeklyRule, "weekly rule", "еженедельное повторение"},
    {SkipReason::RuleWithInterval, "rule with an interval", "повторение с интервалом"},
    {SkipReason::RuleWithCount, "rule with a count", "повторение с числом повторов"},
    {SkipReason::RuleWithEnd, "rule with an end", "повторение с датой окончания"},
    {SkipReason::RuleOnWeekdays, "rule on weekdays", "повторение по дням недели"},
    {SkipReason::RuleOnOtherDays, "rule on other days than the start",
     "повторение в другие дни, чем день начала"},
    {SkipReason::ExtraDates, "extra dates", "дополнительные даты"},
    {SkipReason::LeftOutDates, "left-out dates", "исключённые даты"},
    {SkipReason::ChangedOccurrence, "changed occurrence", "изменённое повторение"},
    {SkipReason::NoNextDateToday, "no next date today", "нет следующей даты"},
    {SkipReason::UnreadableBirthday, "unreadable birthday", "дата рождения не читается"},
    {SkipReason::OtherCharset, "character set other than UTF-8", "кодировка не UTF-8"},
}};

} // namespace

// Any language other than English gets the Russian text, here and in SkipMessage.
std::string_view SkipReasonText(SkipReason reason, Language language) {
    for (const ReasonTexts& texts : Reasons) {
        if (texts.reason == reason) {
            return language == Language::English ? texts.english : texts.russian;
        }
    }
    // Reached only for a reason without an entry in the table. A new enum value still compiles
    // without one and would show up as this word, so add its texts to the table and raise the
    // array's size with it.
    return language == Language::English ? "unknown" : "неизвестно";
}

// Builds the message from left to right: the quoted name, the reason, then the day if there is
// one. The English prefix ends in a colon and the Russian one in a dash.
std::string SkipMessage(const SkippedEvent& skipped, const DateFormat& format, Language language) {
    std::string message = language == Language::English ? "skipped \"" + skipped.name + "\": "
                                                        : "«" + skipped.name + "» — ";
    message += SkipReasonText(skipped.reason, language);
    // The day's presence decides, not the reason, so whoever fills in the skipped event controls
    // whether a date is shown.
    if (skipped.day) {
        message += ": " + FormatDateText(*skipped.day, WithFourDigitYear(format));
    }
    return message;
}

} // namespace ternak
