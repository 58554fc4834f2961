#pragma once

#include "cli/commands.h"

namespace ternak::cli {

// import and export of calendars and address books, whose work (CalendarWork) is loaded when one
// of them runs.
std::span<const Command> CalendarCommands();

} // namespace ternak::cli
