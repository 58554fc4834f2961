#pragma once

#include "cli/commands.h"

namespace ternak::cli {

// import and export of calendars and address books. A build without libical (Windows) keeps
// their names, which then say that they are not there.
std::span<const Command> CalendarCommands();

} // namespace ternak::cli
