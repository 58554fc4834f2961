#pragma once

#include "cli/commands.h"

#include <ostream>

namespace ternak::cli {

// `sync [URL] [--user NAME] [--ca-file FILE]`: the folder's events and the CalDAV collection at
// URL brought in step, both ways. URL, NAME and FILE are kept in the settings file's sync section
// for the next `sync`; the password never is.
void SyncWithServer(Session& session, const Arguments& args, std::ostream& out);

} // namespace ternak::cli
