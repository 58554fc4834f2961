#pragma once

#include "cli/commands.h"

namespace ternak::cli {

// `lines`: the reminder lines an update would draw today; writes nothing.
void PrintReminderLines(Session& session, const Arguments& args, std::ostream& out);

// `update [--no-install] [--backend NAME]`: one whole update of the desktop.
void UpdateDesktop(Session& session, const Arguments& args, std::ostream& out);

} // namespace ternak::cli
