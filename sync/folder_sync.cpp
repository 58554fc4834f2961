/*
 * Carries a folder's sync from its files to the server and back. SyncFolder locks and loads the
 * folder and opens the calendar, then SyncLoadedFolder merges through SyncEvents and saves the
 * results.
 */
#include "sync/folder_sync.h"

#include "common/errors.h"
#include "common/files.h"

namespace ternak::sync {

SyncReport SyncLoadedFolder(ProgramFiles& files, EventTable& table, const std::string& address,
                            RemoteCalendar& calendar, const SyncContext& context) {
    // What was last synced with another collection is no base for this one.
    const std::string statePath = files.SyncStatePath();
    SyncState state = ReadSyncState(statePath);
    // Has to be worked out before the state is replaced below, since it compares the address that
    // was stored.
    const bool newState = !IsRegularFile(statePath) || state.collection != address;
    if (state.collection != address) {
        state = {address, "", {}};
    }
    SyncReport report;
    try {
        report = SyncEvents(table, state, calendar, context);
    } catch (const Error& error) {
        // Creation is tried once: a second failure leaves this function as it is.
        if (error.Said().id != MessageId::NoCalendarAt || !newState) {
            throw;
        }
        calendar.MakeCalendar();
        report = SyncEvents(table, state, calendar, context);
    }
    if (report.tableChanged) {
        files.SaveEvents(table, context.dates);
    }
    // A new state is written even if nothing changed, so that the next sync finds this address and
    // no longer counts as the first.
    if (report.stateChanged || newState) {
        WriteSyncState(statePath, state);
    }
    return report;
}

SyncReport SyncFolder(const std::string& appDir, const SyncContext& context,
                      const CalendarOpener& open) {
    ProgramFiles files(appDir);
    // Held until this function returns, so loading, merging and saving happen under one lock.
    const FileLock lock = files.Lock(LockMode::Exclusive);
    Settings settings = DesignSettings();
    EventTable table = EventTable::Design();
    files.Load(settings, table, "", context.dates);
    const SyncSettings syncSettings = ReadSyncSettings(appDir);
    if (syncSettings.address.empty()) {
        throw Error(MessageId::NoSyncAddress);
    }
    const std::unique_ptr<RemoteCalendar> calendar = open(syncSettings);
    return SyncLoadedFolder(files, table, syncSettings.address, *calendar, context);
}

} // namespace ternak::sync
