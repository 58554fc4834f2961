#include "cli/calendar_commands.h"

#include "calendar/calendar_file.h"
#include "calendar/event_import.h"
#include "calendar/icalendar_writer.h"
#include "common/files.h"

#include <array>

namespace ternak::cli {
namespace {

// Appends the file's events that the table lacks; the event file is written only when there is
// one, so that importing a file again changes nothing.
void Import(Session& session, const Arguments& args, std::ostream& out) {
    const std::string& path = args[0];
    const CalendarReading reading =
        ReadCalendarText(ReadWholeFile(path), path, session.Dates().today);
    const ImportCount count = ImportEvents(session.Table(), reading, session.Dates());
    if (count.imported > 0) {
        session.SaveEvents();
    }
    out << "imported " << count.imported << ", skipped " << count.skipped << ", already there "
        << count.alreadyThere << '\n';
}

void Export(Session& session, const Arguments& args, std::ostream&) {
    WriteFileAtomically(args[0], ICalendarOfTable(session.Table(), session.Dates()));
}

constexpr std::array CalendarCommandTable = {
    Command{"import", "FILE", "append the events of a calendar (.ics) or address book (.vcf)", 1, 1,
            LockMode::Exclusive, Import},
    Command{"export", "FILE", "write the events as a calendar (.ics)", 1, 1, LockMode::Shared,
            Export},
};

} // namespace

std::span<const Command> CalendarCommands() {
    return CalendarCommandTable;
}

} // namespace ternak::cli
