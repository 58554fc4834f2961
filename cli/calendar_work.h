#pragma once

#include "cli/commands.h"

#include <ostream>

namespace ternak::cli {

// What the calendar commands do: import, export and sync. It needs libical (and the ICU libraries
// under it), libcurl and the keyring: on Linux it is a module of its own, loaded when one of these
// commands runs, so that every other command (the hourly update above all) starts without them.
struct CalendarWork {
    void (*import)(Session& session, const Arguments& args, std::ostream& out);
    void (*exportTo)(Session& session, const Arguments& args, std::ostream& out);
    void (*sync)(Session& session, const Arguments& args, std::ostream& out);
};

// The module's one entry.
extern "C" const CalendarWork* ternak_calendar_work();

// The work, from the module (loaded by the first call) or linked into the program. Raises
// std::runtime_error saying why when the module cannot be loaded.
const CalendarWork& LoadCalendarWork();

} // namespace ternak::cli
