/*
 * Lists the calendar commands with their argument counts and locks, and forwards each to the
 * matching function of CalendarWork. LoadCalendarWork is called inside the handlers, not while the
 * table is built, so listing or looking up commands loads nothing.
 */
#include "cli/calendar_commands.h"

#include "cli/calendar_work.h"

#include <array>

namespace ternak::cli {
namespace {

void Import(Session& session, const Arguments& args, std::ostream& out) {
    LoadCalendarWork().import(session, args, out);
}

void Export(Session& session, const Arguments& args, std::ostream& out) {
    LoadCalendarWork().exportTo(session, args, out);
}

void Sync(Session& session, const Arguments& args, std::ostream& out) {
    LoadCalendarWork().sync(session, args, out);
}

// sync's limit of 5 is the URL plus two options with a value each: 1 + 2 + 2.
constexpr std::array CalendarCommandTable = {
    Command{"import", "FILE",
            "append the events of a calendar (.ics) or address book (.vcf); - reads standard input",
            1, 1, LockMode::Exclusive, Import},
    Command{"export", "FILE", "write the events as a calendar (.ics); - writes standard output", 1,
            1, LockMode::Shared, Export},
    Command{"sync", "[URL] [--user NAME] [--ca-file FILE]",
            "sync the events both ways with the CalDAV calendar at URL (kept for the next sync)", 0,
            5, LockMode::Exclusive, Sync},
};

} // namespace

std::span<const Command> CalendarCommands() {
    return CalendarCommandTable;
}

} // namespace ternak::cli
