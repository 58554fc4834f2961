#pragma once

#include "sync/synced_rows.h"

#include <optional>
#include <string>
#include <vector>

namespace ternak::sync {

// An object of the collection as the last sync left it on both sides.
struct SyncedEvent {
    std::string href;
    std::string etag;
    std::string uid;
    // The row both sides held; none for an object no row can hold (a weekly event), which stays
    // on the server untouched.
    std::optional<RowCells> row;

    friend bool operator==(const SyncedEvent&, const SyncedEvent&) = default;
};

// What the last sync with a collection left: the base each side's changes are told against.
struct SyncState {
    std::string collection;
    std::string syncToken;
    std::vector<SyncedEvent> events;

    friend bool operator==(const SyncState&, const SyncState&) = default;
};

// The state kept in the file at `path`; an empty one where there is no file. Raises Error
// DamagedSyncState for a file that is not one, FileError for one that cannot be read.
SyncState ReadSyncState(const std::string& path);

// Writes the state crash-safe: the file holds the old state or the new one.
void WriteSyncState(const std::string& path, const SyncState& state);

} // namespace ternak::sync
