#pragma once

#include "composer/reminder_lines.h"
#include "events/dates.h"
#include "events/event_table.h"

#include <cstdint>
#include <string_view>

namespace ternak {

// Rebuilds lines from the event rows in their order. A named row flagged exactly "Да" is drawn
// as "● " and its name from its next date minus its lead days on (a negative lead starts after
// the next date). With autoAdvance, such a row whose next date has passed gets its next
// occurrence counted from today, after it was drawn. Rows without a name are skipped.
// Returns whether a next-date cell changed, so that the caller knows the events need saving.
// Raises ConversionError at the first named row whose lead or next date does not read; next
// dates advanced at earlier rows stay.
bool BuildReminderLines(EventTable& table, const DateContext& dates, int maxLength,
                        bool autoAdvance, ReminderLines& lines);

// A number typed into a settings field: blanks and control characters around it are ignored.
// Raises ConversionError quoting the text without them.
std::int32_t ParseSettingNumber(std::string_view text);

} // namespace ternak
