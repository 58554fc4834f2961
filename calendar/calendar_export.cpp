#include "calendar/calendar_export.h"

#include "calendar/icalendar_writer.h"
#include "common/errors.h"
#include "common/files.h"
#include "settings/own_files.h"

namespace ternak {

int ExportCalendarFile(const std::string& path, const EventTable& table, const DateContext& dates,
                       const ProgramFiles& files) {
    // Writing over the folder's own files would lose the table or the settings, or break its lock.
    if (IsOwnFile(files, path)) {
        throw Error(MessageId::OwnFile, {path});
    }
    WriteFileAtomically(path, ICalendarOfTable(table, dates));
    int events = 0;
    for (int row = 1; row < table.RowCount(); ++row) {
        events += table.Cells(ColName, row).empty() ? 0 : 1;
    }
    return events;
}

} // namespace ternak
