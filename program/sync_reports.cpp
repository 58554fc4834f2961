/*
 * Builds the Russian messages shown after a sync: a sentence of counts, zeros included, then a
 * further line for each special case that applies, or else a failure's own message between fixed
 * words.
 */
#include "program/sync_reports.h"

namespace ternak::program {

std::string SyncReportText(const sync::SyncReport& report, bool heldByEdits) {
    std::string text = "Синхронизация завершена: отправлено " + std::to_string(report.sent) +
                       ", получено " + std::to_string(report.received) + ", удалено " +
                       std::to_string(report.removed) + ", конфликтов " +
                       std::to_string(report.conflicts) + ".";
    if (report.conflicts > 0) {
        text += "\nСобытия, изменённые и здесь, и на сервере, сохранены в обоих вариантах; "
                "второй отмечен именем компьютера.";
    }
    if (report.untouched > 0) {
        // The number follows a colon, so the wording fits 1 as well as 5 without changing a noun's
        // ending.
        text += "\nСобытия на сервере, которые не могут быть строками таблицы, оставлены без "
                "изменений: " +
                std::to_string(report.untouched) + ".";
    }
    if (heldByEdits) {
        text += "\nВ окне есть несохранённые изменения: полученные события записаны в файл "
                "событий, и при записи программа спросит, какие события оставить.";
    }
    return text;
}

std::string SyncFailureText(std::string failure) {
    // Ends the message as a sentence before the next line begins; one already ending in a full
    // stop gets no second, and an empty one becomes ".".
    if (!failure.ends_with('.')) {
        failure += '.';
    }
    return "Синхронизация не удалась: " + failure +
           "\nНапоминания работают по событиям этого компьютера; следующая попытка — через час.";
}

} // namespace ternak::program
