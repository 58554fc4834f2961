#pragma once

#include "events/dates.h"
#include "events/event_table.h"
#include "settings/program_files.h"

#include <string>

namespace ternak {

// Writes the table as an iCalendar calendar (ICalendarOfTable) to the file at `path`, crash-safe,
// and returns how many events it holds. Refuses with Error "<path> is one of the folder's own
// files" a path that would replace one of `files`, however it is spelled. Raises ConversionError
// as ICalendarOfTable does and FileError for a file that cannot be written; nothing is written
// then.
int ExportCalendarFile(const std::string& path, const EventTable& table, const DateContext& dates,
                       const ProgramFiles& files);

} // namespace ternak
