#pragma once

#include "settings/program_files.h"
#include "settings/sync_settings.h"
#include "sync/calendar_sync.h"
#include "sync/remote_calendar.h"

#include <functional>
#include <memory>
#include <string>

namespace ternak::sync {

// Opens the collection the settings name, signed in as the user with the password found for
// them.
using CalendarOpener = std::function<std::unique_ptr<RemoteCalendar>(const SyncSettings&)>;

// Syncs `table`, the folder's events as loaded under the folder's exclusive lock, with the
// collection at `address`, and writes what changed: the event file first, then the state file,
// so that a sync stopped between the two finds the same versions on both sides next time and
// takes them as one. A first sync with an address where there is no calendar makes one there (a
// server at home starts empty); a calendar that went after earlier syncs stays gone. Raises
// Error and FileError; the folder's files are then as before.
SyncReport SyncLoadedFolder(ProgramFiles& files, EventTable& table, const std::string& address,
                            RemoteCalendar& calendar, const SyncContext& context);

// The whole sync of a folder, as the window runs it on a thread of its own: the folder's lock,
// its events, the collection its settings name (NoSyncAddress without one), SyncLoadedFolder.
// The lock is awaited asleep, as long as any writer waits for it.
SyncReport SyncFolder(const std::string& appDir, const SyncContext& context,
                      const CalendarOpener& open);

} // namespace ternak::sync
