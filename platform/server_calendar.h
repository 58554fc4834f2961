#pragma once

#include "settings/sync_settings.h"
#include "sync/remote_calendar.h"

#include <memory>

namespace ternak::platform {

// The CalDAV collection the settings name, over this system's HTTP client, signed in as their
// user with the password from TERNAK_SYNC_PASSWORD, the keyring or ~/.netrc, in that order.
std::unique_ptr<sync::RemoteCalendar> OpenServerCalendar(const SyncSettings& settings);

} // namespace ternak::platform
