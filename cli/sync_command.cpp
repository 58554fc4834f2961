#include "cli/sync_command.h"

#include "calendar/skip_reasons.h"
#include "cli/invocation.h"
#include "common/errors.h"
#include "common/files.h"
#include "platform/keyring/password_store.h"
#include "platform/network/http_clients.h"
#include "platform/system/environment.h"
#include "platform/system/machine_name.h"
#include "platform/system/netrc_path.h"
#include "settings/sync_settings.h"
#include "sync/caldav_collection.h"
#include "sync/calendar_sync.h"
#include "sync/sync_login.h"

#include <iostream>

namespace ternak::cli {
namespace {

// The remembered settings with what the command line gives instead: an address alone names a
// collection afresh, so the user and certificate of another one do not follow it.
SyncSettings AskedSettings(const Arguments& args, SyncSettings settings) {
    std::optional<std::string> address, user, caFile;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string& arg = args[at];
        const bool hasValue = at + 1 < args.size();
        if (arg == "--user" && hasValue && !user) {
            user = args[++at];
        } else if (arg == "--ca-file" && hasValue && !caFile) {
            caFile = args[++at];
        } else if (!arg.starts_with("--") && !address) {
            address = arg;
        } else {
            throw UsageError("sync takes [URL] [--user NAME] [--ca-file FILE], not " + arg);
        }
    }
    if (address) {
        settings = {*address, "", ""};
    }
    settings.user = user.value_or(settings.user);
    settings.caFile = caFile.value_or(settings.caFile);
    return settings;
}

} // namespace

void SyncWithServer(Session& session, const Arguments& args, std::ostream& out) {
    const std::string& folder = session.Files().AppDir();
    const SyncSettings stored = ReadSyncSettings(folder);
    const SyncSettings settings = AskedSettings(args, stored);
    if (settings.address.empty()) {
        throw Error(MessageId::NoSyncAddress);
    }
    const sync::SyncLogin login =
        sync::FindSyncLogin(settings.address, settings.user,
                            {platform::EnvironmentVariable("TERNAK_SYNC_PASSWORD"),
                             platform::StoredPassword, platform::UserNetrcPath()});
    const std::unique_ptr<sync::HttpClient> client =
        platform::MakeHttpClient({login.user, login.password}, {settings.caFile});
    sync::CalDavCollection collection(*client, settings.address);

    // What was last synced with another collection is no base for this one.
    const std::string statePath = session.Files().SyncStatePath();
    sync::SyncState state = sync::ReadSyncState(statePath);
    const bool newState = !IsRegularFile(statePath) || state.collection != settings.address;
    if (state.collection != settings.address) {
        state = {settings.address, "", {}};
    }
    const sync::SyncContext context{session.Dates(), platform::MachineName()};
    sync::SyncReport report;
    try {
        report = sync::SyncEvents(session.Table(), state, collection, context);
    } catch (const Error& error) {
        // A first sync with an address where no calendar is yet makes one there (a server at
        // home starts empty); a calendar that went after earlier syncs stays gone.
        if (error.Said().id != MessageId::NoCalendarAt || !newState) {
            throw;
        }
        collection.MakeCalendar();
        report = sync::SyncEvents(session.Table(), state, collection, context);
    }

    // The events first: a sync stopped between the two files finds the same versions on both
    // sides next time and takes them as one.
    if (report.tableChanged) {
        session.SaveEvents();
    }
    if (report.stateChanged || newState) {
        sync::WriteSyncState(statePath, state);
    }
    if (settings != stored) {
        WriteSyncSettings(folder, settings);
    }
    out << "sent " << report.sent << ", received " << report.received << ", removed "
        << report.removed << ", conflicts " << report.conflicts << '\n';
    for (const SkippedEvent& skipped : report.skipped) {
        std::cerr << SkipMessage(skipped, session.Dates().format, Language::English) << '\n';
    }
}

} // namespace ternak::cli
