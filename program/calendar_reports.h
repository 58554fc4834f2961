#pragma once

#include "calendar/event_import.h"
#include "events/dates.h"

#include <string>

namespace ternak::program {

// At most this many skipped events are named in an import's report; the others are counted.
inline constexpr std::size_t ListedSkippedEvents = 20;

// What an import did, for the user: how many events were imported, skipped and already there,
// then each skipped event with its reason. `joinedUnsavedEdits`: the new rows went into the grid
// beside the user's unsaved edits, to be saved with them.
std::string ImportReportText(const ImportCount& count, const DateFormat& format,
                             bool joinedUnsavedEdits);

// Where an export wrote, and how many events.
std::string ExportReportText(const std::string& path, int events);

} // namespace ternak::program
