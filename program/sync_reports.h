#pragma once

#include "sync/calendar_sync.h"

#include <string>

namespace ternak::program {

// What "Синхронизировать" tells of a sync that went through. `heldByEdits`: the sync changed the
// event file while the window holds unsaved event edits, which the window keeps until the save.
std::string SyncReportText(const sync::SyncReport& report, bool heldByEdits);

// What the window tells of a sync that failed, from the failure's own message.
std::string SyncFailureText(std::string failure);

} // namespace ternak::program
