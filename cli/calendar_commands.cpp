#include "cli/calendar_commands.h"

#include "calendar/calendar_file.h"
#include "calendar/event_import.h"
#include "calendar/icalendar_writer.h"
#include "cli/bounded_input.h"
#include "cli/own_files.h"
#include "common/errors.h"
#include "common/files.h"

#include <array>
#include <cstdint>
#include <iostream>

namespace ternak::cli {
namespace {

// Far more than any calendar or address book: a larger file is refused before it is read.
constexpr std::uint64_t LargestInput = std::uint64_t{256} << 20;

// Appends the file's events that the table lacks; the event file is written only when there is
// one, so that importing a file again changes nothing. Each skipped event is told on standard
// error, once the import has succeeded, so that a failure's message stays alone there.
void Import(Session& session, const Arguments& args, std::ostream& out) {
    const std::string& path = args[0];
    const CalendarReading reading =
        ReadCalendarText(ReadInputUpTo(path, LargestInput), path, session.Dates().today);
    const ImportCount count = ImportEvents(session.Table(), reading, session.Dates());
    if (count.imported > 0) {
        session.SaveEvents();
    }
    out << "imported " << count.imported << ", skipped " << count.skipped.size()
        << ", already there " << count.alreadyThere << '\n';
    for (const SkippedEvent& skipped : count.skipped) {
        std::cerr << SkipMessage(skipped, session.Dates().format) << '\n';
    }
}

// "-" is standard output. Writing over the folder's own files would lose the table or the
// settings, or break its lock.
void Export(Session& session, const Arguments& args, std::ostream& out) {
    const std::string& path = args[0];
    if (path == "-") {
        out << ICalendarOfTable(session.Table(), session.Dates());
        return;
    }
    if (IsOwnFile(session.Files(), path)) {
        throw Error(MessageId::OwnFile, {path});
    }
    WriteFileAtomically(path, ICalendarOfTable(session.Table(), session.Dates()));
}

constexpr std::array CalendarCommandTable = {
    Command{"import", "FILE",
            "append the events of a calendar (.ics) or address book (.vcf); - reads standard input",
            1, 1, LockMode::Exclusive, Import},
    Command{"export", "FILE", "write the events as a calendar (.ics); - writes standard output", 1,
            1, LockMode::Shared, Export},
};

} // namespace

std::span<const Command> CalendarCommands() {
    return CalendarCommandTable;
}

} // namespace ternak::cli
