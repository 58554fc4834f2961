// The grid's import and export of calendars and address books.
#include "calendar/calendar_export.h"
#include "calendar/calendar_file.h"
#include "program/calendar_reports.h"
#include "program/reminder_program.h"

#include <optional>

namespace ternak::program {

int ReminderProgram::ImportChosen(int currentRow) {
    const std::string path = screen_.PickImportFile();
    if (path.empty()) {
        return currentRow;
    }
    const std::optional<EventTable::RowId> current =
        currentRow >= 1 && currentRow < table_.RowCount()
            ? std::optional(table_.IdOfRow(currentRow))
            : std::nullopt;
    ImportCount count;
    bool joinedEdits = false;
    // A cell that stops the table's ordering may stand in any row: it is looked for from the
    // first.
    if (!ChangeTable(
            [&] { joinedEdits = ImportReading(ReadCalendarFile(path, Dates().today), count); },
            1)) {
        return currentRow;
    }
    screen_.ShowMessage(ImportReportText(count, environment_.dateFormat, joinedEdits));
    return current ? table_.RowOfId(*current).value_or(currentRow) : currentRow;
}

bool ReminderProgram::ImportReading(const CalendarReading& reading, ImportCount& count) {
    // The user's unsaved edits are no one else's to write: the new rows join them.
    const bool joinsEdits = eventsEdited_ || startUpLoadFailed_;
    std::optional<FileLock> lock;
    if (!joinsEdits) {
        // As ternak-cli imports: another program's change is taken first, and nothing else
        // writes the events until the new rows are written.
        lock = LockFiles(LockMode::Exclusive);
        if (files_.EventFileOnDisk() != EventFileState::AsKnown) {
            files_.ReloadEvents(table_, Dates());
        }
    }
    const int rowsBefore = table_.RowCount();
    try {
        count = ImportEvents(table_, reading, Dates());
        if (!joinsEdits && count.imported > 0) {
            files_.SaveEvents(table_, Dates());
        }
    } catch (...) {
        // Rows that were not written stay in the grid as the user's own edits do: nothing is lost
        // to the next reload.
        if (table_.RowCount() != rowsBefore) {
            MarkEventsEdited();
        }
        throw;
    }
    if (joinsEdits && count.imported > 0) {
        MarkEventsEdited();
    }
    return joinsEdits;
}

void ReminderProgram::MarkEventsEdited() {
    eventsEdited_ = true;
    dataChanged_ = true;
}

void ReminderProgram::ExportChosen() {
    const std::string path = screen_.PickExportFile();
    if (path.empty()) {
        return;
    }
    int events = 0;
    try {
        events = ExportCalendarFile(path, table_, Dates(), files_);
    } catch (const std::exception& failure) {
        // A cell that does not convert is named and made the current one.
        Report(failure, 1);
        return;
    }
    screen_.ShowMessage(ExportReportText(path, events));
}

} // namespace ternak::program
