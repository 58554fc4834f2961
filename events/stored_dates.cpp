#include "events/stored_dates.h"

#include <optional>
#include <string>

namespace ternak {
namespace {

std::optional<Date> DateOf(std::string_view text, const DateFormat& format, Date today) {
    Date date;
    if (!TryParseDateText(text, format, today, date)) {
        return std::nullopt;
    }
    return date;
}

// The stored text's date: the reference format first, then an earlier version's, the user's.
std::optional<Date> StoredDate(std::string_view text, const DateContext& dates) {
    const std::optional<Date> date = DateOf(text, DateFormat::Reference(), dates.today);
    return date ? date : DateOf(text, dates.format, dates.today);
}

// The date in the user's format, with the full year when the format's own would read back as
// another date.
std::string UserDateText(Date date, const DateContext& dates) {
    std::string text = FormatDateText(date, dates.format);
    if (DateOf(text, dates.format, dates.today) != date) {
        text = FormatDateText(date, WithFourDigitYear(dates.format));
    }
    return text;
}

template <typename Convert>
void ConvertNextDates(EventTable& table, Convert convert) {
    for (int row = 1; row < table.RowCount(); ++row) {
        std::string& text = table.Cells(ColNextDate, row);
        if (text != NamelessNextDate) {
            convert(text);
        }
    }
}

} // namespace

void ReadStoredNextDates(EventTable& table, const DateContext& dates) {
    ConvertNextDates(table, [&](std::string& text) {
        if (const std::optional<Date> date = StoredDate(text, dates)) {
            text = UserDateText(*date, dates);
        }
    });
}

EventTable WithStoredNextDates(EventTable table, const DateContext& dates) {
    ConvertNextDates(table, [&](std::string& text) {
        if (const std::optional<Date> date = DateOf(text, dates.format, dates.today)) {
            text = FormatDateText(*date, DateFormat::Reference());
        }
    });
    return table;
}

} // namespace ternak
