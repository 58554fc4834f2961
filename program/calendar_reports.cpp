/*
 * Words the results of an import and an export for the user, in Russian. The counts follow a
 * colon, so no noun has to agree with the number.
 */
#include "program/calendar_reports.h"

#include "calendar/skip_reasons.h"

#include <algorithm>

namespace ternak::program {

std::string ImportReportText(const ImportCount& count, const DateFormat& format,
                             bool joinedUnsavedEdits) {
    std::string text = "Импортировано: " + std::to_string(count.imported) +
                       ", пропущено: " + std::to_string(count.skipped.size()) +
                       ", уже были в таблице: " + std::to_string(count.alreadyThere) + ".";
    if (!count.skipped.empty()) {
        text += "\n\nПропущены:";
        // A box with thousands of lines would not fit on any screen.
        const std::size_t listed = std::min(count.skipped.size(), ListedSkippedEvents);
        // With 25 skipped events, 20 get a line each and the closing line counts the other 5; with
        // exactly 20 there is no closing line.
        for (std::size_t at = 0; at < listed; ++at) {
            text += "\n" + SkipMessage(count.skipped[at], format, Language::Russian);
        }
        if (listed < count.skipped.size()) {
            text += "\n… и ещё " + std::to_string(count.skipped.size() - listed) + ".";
        }
    }
    // Without a newly imported event nothing has joined the unsaved edits, so the note is left
    // out.
    if (joinedUnsavedEdits && count.imported > 0) {
        text += "\n\nВ окне есть несохранённые изменения: новые события будут записаны вместе с "
                "ними.";
    }
    return text;
}

std::string ExportReportText(const std::string& path, int events) {
    return "В файл «" + path + "» записано событий: " + std::to_string(events) + ".";
}

} // namespace ternak::program
