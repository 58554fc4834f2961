#include "composer/line_building.h"

#include "events/integer_text.h"
#include "events/next_date_text.h"
#include "events/occurrence.h"

#include <chrono>
#include <string>
#include <utility>

namespace ternak {
namespace {

constexpr std::string_view Bullet = "● ";

// Days from today until the date, negative once it has passed.
std::int64_t DaysUntil(Date date, Date today) {
    const std::chrono::sys_days from{today};
    const std::chrono::sys_days to{date};
    return static_cast<std::int64_t>((to - from).count());
}

// Draws the row when it is due and moves a passed next date on; tells whether the cell changed.
bool BuildRow(EventTable& table, int row, const DateContext& dates, int maxLength, bool autoAdvance,
              ReminderLines& lines) {
    const std::string& name = table.Cells(ColName, row);
    const Date next = ParseNextDateText(table.Cells(ColNextDate, row), dates);
    // Compared in 64 bits: any 32-bit lead, either sign, counted from any date.
    const std::int64_t lead = ParseInteger(table.Cells(ColLeadDays, row));
    const std::int64_t daysToGo = DaysUntil(next, dates.today);
    const bool active = table.Cells(ColActive, row) == ActiveYes;

    if (active && daysToGo <= lead) {
        lines.AddReminderLine(std::string(Bullet) + name, maxLength);
    }
    if (!active || !autoAdvance || daysToGo >= 0) {
        return false;
    }
    std::string advanced = FormatDateText(NextEventDate(table, row, true, dates), dates.format);
    std::string& cell = table.Cells(ColNextDate, row);
    const bool changed = advanced != cell;
    cell = std::move(advanced);
    return changed;
}

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

} // namespace

bool BuildReminderLines(EventTable& table, const DateContext& dates, int maxLength,
                        bool autoAdvance, ReminderLines& lines) {
    lines.Clear();
    bool changed = false;
    const int rowCount = table.RowCount();
    for (int row = 1; row < rowCount; ++row) {
        if (table.Cells(ColName, row).empty()) {
            continue;
        }
        changed = BuildRow(table, row, dates, maxLength, autoAdvance, lines) || changed;
    }
    return changed;
}

std::int32_t ParseSettingNumber(std::string_view text) {
    while (!text.empty() && IsBlankOrControl(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlankOrControl(text.back())) {
        text.remove_suffix(1);
    }
    return ParseInteger(text);
}

} // namespace ternak
