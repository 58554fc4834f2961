#pragma once

#include "calendar/skip_reasons.h"
#include "events/dates.h"
#include "events/event_table.h"
#include "sync/remote_calendar.h"
#include "sync/sync_state.h"

#include <string>
#include <vector>

namespace ternak::sync {

struct SyncReport {
    // Objects written to the server, new or changed.
    int sent = 0;
    // Rows added or changed from the server.
    int received = 0;
    // Rows and objects removed, on either side.
    int removed = 0;
    // Events both sides changed apart: each kept both versions.
    int conflicts = 0;
    // Objects no row can hold, left on the server as they are; with their reasons those that
    // this sync read.
    int untouched = 0;
    std::vector<SkippedEvent> skipped;
    bool tableChanged = false;
    bool stateChanged = false;
};

struct SyncContext {
    DateContext dates;
    // Marks the second version of an event both sides changed: "Name (machine)".
    std::string machineName;
};

// Brings the table's named rows and the collection's events in step, three ways: against
// `state`, what each side changed since the last sync goes to the other. A removal reaches the
// other side unless that side changed the event, which then stays; when both changed one event
// apart, the server's version keeps its place and this side's comes beside it, its name marked
// with the machine's. The server's objects are written only in the version read (a newer one
// is read and merged again). Updates `state`; the table, changed, is put in order. Raises Error
// when the server fails: what was written to it by then is found again by the next sync, which
// matches equal versions on both sides.
SyncReport SyncEvents(EventTable& table, SyncState& state, RemoteCalendar& remote,
                      const SyncContext& context);

} // namespace ternak::sync
