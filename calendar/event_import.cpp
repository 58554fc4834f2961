#include "calendar/event_import.h"

#include "calendar/month_days.h"
#include "common/errors.h"
#include "events/integer_text.h"
#include "events/occurrence.h"
#include "events/row_operations.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

namespace ternak {
namespace {

// What tells events apart for import: the name and the date parts. A row whose date part cell
// is not an integer, or whose day is empty, has no key: no event is that row.
struct EventKey {
    std::string name;
    int day = 0;
    std::optional<int> month;
    std::optional<int> year;

    friend bool operator==(const EventKey&, const EventKey&) = default;
};

struct EventKeyHash {
    std::size_t operator()(const EventKey& key) const {
        std::size_t hash = std::hash<std::string>()(key.name);
        for (const int part : {key.day, key.month.value_or(-1), key.year.value_or(-1)}) {
            hash = hash * 31 + std::hash<int>()(part);
        }
        return hash;
    }
};

using EventKeys = std::unordered_set<EventKey, EventKeyHash>;

// A date part cell as the part it says: absent when empty. Raises ConversionError for a cell
// that is not an integer.
std::optional<int> PartOf(const std::string& cell) {
    return cell.empty() ? std::nullopt : std::optional(ParseInteger(cell));
}

std::optional<EventKey> KeyOfRow(const EventTable& table, int row) {
    try {
        const std::optional<int> day = PartOf(table.Cells(ColDay, row));
        if (!day) {
            return std::nullopt;
        }
        return EventKey{table.Cells(ColName, row), *day, PartOf(table.Cells(ColMonth, row)),
                        PartOf(table.Cells(ColYear, row))};
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

EventKeys KeysOfRows(const EventTable& table) {
    EventKeys keys;
    keys.reserve(static_cast<std::size_t>(table.RowCount()));
    for (int row = 1; row < table.RowCount(); ++row) {
        if (std::optional<EventKey> key = KeyOfRow(table, row)) {
            keys.insert(std::move(*key));
        }
    }
    return keys;
}

std::string PartText(std::optional<int> part) {
    return part ? std::to_string(*part) : std::string();
}

} // namespace

bool AppendCalendarEvent(EventTable& table, const CalendarEvent& event,
                         const DateContext& context) {
    const int row = table.RowCount();
    table.SetRowCount(row + 1);
    table.Cells(ColDay, row) = std::to_string(event.day);
    table.Cells(ColMonth, row) = PartText(event.month);
    table.Cells(ColYear, row) = PartText(event.year);
    table.Cells(ColLeadDays, row) = std::to_string(event.leadDays);
    table.Cells(ColName, row) = event.name;
    try {
        NextEventDate(table, row, true, "", context);
        return true;
    } catch (const ConversionError&) {
    }
    const bool someMonthHasIt =
        !event.year && event.day >= 1 && event.day <= LongestMonth(event.month);
    if (!someMonthHasIt) {
        table.SetRowCount(row);
        return false;
    }
    // The first of its days after today, as the table moves such a row on from a shorter month.
    const Date tomorrow = std::chrono::sys_days(context.today) + std::chrono::days(1);
    table.Cells(ColNextDate, row) =
        FormatDateText(FirstRepeatFrom(tomorrow, event.day, event.month), context.format);
    return true;
}

ImportCount ImportEvents(EventTable& table, const CalendarReading& reading,
                         const DateContext& context) {
    ImportCount count{0, reading.skipped, 0};
    const int firstNewRow = table.RowCount();
    EventKeys there = KeysOfRows(table);
    for (const CalendarEvent& event : reading.events) {
        EventKey key{event.name, event.day, event.month, event.year};
        if (there.contains(key)) {
            ++count.alreadyThere;
        } else if (AppendCalendarEvent(table, event, context)) {
            there.insert(std::move(key));
            ++count.imported;
        } else {
            count.skipped.push_back({event.name, SkipReason::NoNextDateToday, std::nullopt});
        }
    }
    // The first new row's missing flag ends the edit; its normalisation flags the others too.
    if (count.imported > 0) {
        FinishRowEdit(table, firstNewRow, context);
    }
    return count;
}

} // namespace ternak
