#include "cli/calendar_work.h"

#include "calendar/calendar_export.h"
#include "calendar/calendar_file.h"
#include "calendar/event_import.h"
#include "calendar/icalendar_writer.h"
#include "cli/sync_command.h"

#include <iostream>

namespace ternak::cli {
namespace {

// Appends the file's events that the table lacks; the event file is written only when there is
// one, so that importing a file again changes nothing. Each skipped event is told on standard
// error, once the import has succeeded, so that a failure's message stays alone there.
void Import(Session& session, const Arguments& args, std::ostream& out) {
    const std::string& path = args[0];
    const CalendarReading reading = ReadCalendarFile(path, session.Dates().today);
    const ImportCount count = ImportEvents(session.Table(), reading, session.Dates());
    if (count.imported > 0) {
        session.SaveEvents();
    }
    out << "imported " << count.imported << ", skipped " << count.skipped.size()
        << ", already there " << count.alreadyThere << '\n';
    for (const SkippedEvent& skipped : count.skipped) {
        std::cerr << SkipMessage(skipped, session.Dates().format, Language::English) << '\n';
    }
}

// "-" is standard output; a file is never one of the folder's own.
void Export(Session& session, const Arguments& args, std::ostream& out) {
    const std::string& path = args[0];
    if (path == "-") {
        out << ICalendarOfTable(session.Table(), session.Dates());
        return;
    }
    ExportCalendarFile(path, session.Table(), session.Dates(), session.Files());
}

constexpr CalendarWork Work{Import, Export, SyncWithServer};

} // namespace

extern "C" const CalendarWork* ternak_calendar_work() {
    return &Work;
}

} // namespace ternak::cli
