/*
 * Works out an event's next date by laying the row's day, month and year over a base date, then
 * stepping on one period if the result is not past the row's current next date.
 */
#include "events/occurrence.h"

#include "events/integer_text.h"
#include "events/next_date_text.h"

namespace ternak {

Date NextEventDate(const EventTable& table, int row, bool fromToday, const DateContext& context) {
    return NextEventDate(table, row, fromToday, table.Cells(ColNextDate, row), context);
}

Date NextEventDate(const EventTable& table, int row, bool fromToday, std::string_view nextDateText,
                   const DateContext& context) {
    const auto readDate = [&](std::string_view text) { return ParseNextDateText(text, context); };
    const Date base = !fromToday && !nextDateText.empty() ? readDate(nextDateText) : context.today;
    DateParts parts = SplitDate(base);

    // A given part replaces the base date's; only its low 16 bits are kept.
    const auto override = [&](EventColumn column, std::uint16_t& part) {
        const std::string& text = table.Cells(column, row);
        if (!text.empty()) {
            part = static_cast<std::uint16_t>(ParseInteger(text));
        }
    };
    override(ColDay, parts.day);
    override(ColMonth, parts.month);
    override(ColYear, parts.year);
    const Date candidate = MakeDate(parts.year, parts.month, parts.day);

    // fromToday changes only the base: the comparison still uses the given next date, so one that
    // cannot be read raises here even then.
    const Date current = nextDateText.empty() ? context.today : readDate(nextDateText);
    // With day 15 alone, no next date and today 20.03.2025, the candidate 15.03.2025 is not later,
    // so the result is 15.04.2025.
    if (candidate > current || !table.Cells(ColYear, row).empty()) {
        return candidate;
    }
    return table.Cells(ColMonth, row).empty() ? AddMonth(candidate) : AddYear(candidate);
}

} // namespace ternak
