/*
 * Carries out the sync command: reads the stored server settings, lays the arguments over them,
 * runs the sync on the session's loaded table and reports the counts. The settings are written
 * back only after the sync has returned, so an error raised on the way leaves the stored ones as
 * they were.
 */
#include "cli/sync_command.h"

#include "calendar/skip_reasons.h"
#include "cli/invocation.h"
#include "common/errors.h"
#include "platform/server_calendar.h"
#include "platform/system/machine_name.h"
#include "settings/sync_settings.h"
#include "sync/folder_sync.h"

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
        // An option given twice, or last without a value, fails its branch and ends in the usage
        // error, as does a second address.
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
        // Must come before the user and file are applied: "URL --user ann" then keeps ann but
        // drops the remembered certificate file. Without an address the remembered values stay
        // unless replaced one by one.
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
    const std::unique_ptr<sync::RemoteCalendar> calendar = platform::OpenServerCalendar(settings);
    const sync::SyncReport report =
        sync::SyncLoadedFolder(session.Files(), session.Table(), settings.address, *calendar,
                               {session.Dates(), platform::MachineName()});
    if (settings != stored) {
        WriteSyncSettings(folder, settings);
    }
    out << "sent " << report.sent << ", received " << report.received << ", removed "
        << report.removed << ", conflicts " << report.conflicts << '\n';
    for (const SkippedEvent& skipped : report.skipped) {
        // Goes to standard error, so that standard output carries the summary line alone.
        std::cerr << SkipMessage(skipped, session.Dates().format, Language::English) << '\n';
    }
}

} // namespace ternak::cli
