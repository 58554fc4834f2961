/*
 * Builds the file-type lists of the import and export dialogs, both ending with the entry for
 * every file.
 */
#include "program/calendar_file_filters.h"

namespace ternak::program {
namespace {

FileFilter EveryFile() {
    return {"Все файлы (*)", {"*"}};
}

} // namespace

std::vector<FileFilter> ImportFileFilters() {
    // The caption repeats the patterns for the user to read; a new extension belongs in both
    // places.
    return {{"Календари и адресные книги (*.ics *.ical *.ifb *.vcs *.vcf *.vcard)",
             {"*.ics", "*.ical", "*.ifb", "*.vcs", "*.vcf", "*.vcard"}},
            EveryFile()};
}

std::vector<FileFilter> ExportFileFilters() {
    return {{"Календари iCalendar (*.ics)", {"*.ics"}}, EveryFile()};
}

} // namespace ternak::program
