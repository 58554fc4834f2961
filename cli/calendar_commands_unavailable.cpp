#include "cli/calendar_commands.h"
#include "common/errors.h"

#include <array>

namespace ternak::cli {
namespace {

// This build reads and writes no calendars: it has no iCalendar library.
void Unavailable(const Arguments&, std::ostream&) {
    throw Error(MessageId::CalendarsUnavailable);
}

constexpr std::array CalendarCommandTable = {
    Command{"import", "FILE", "not available in this build", 1, 1, LockMode::Exclusive, nullptr,
            Unavailable},
    Command{"export", "FILE", "not available in this build", 1, 1, LockMode::Shared, nullptr,
            Unavailable},
};

} // namespace

std::span<const Command> CalendarCommands() {
    return CalendarCommandTable;
}

} // namespace ternak::cli
