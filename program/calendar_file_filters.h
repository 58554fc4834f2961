#pragma once

#include "program/file_filter.h"

#include <string_view>
#include <vector>

namespace ternak::program {

// The import dialog's file types: the calendars and address books import reads, chosen first,
// then every file, since import tells them by their first line rather than by their names.
std::vector<FileFilter> ImportFileFilters();

// The export dialog's file types: iCalendar calendars, chosen first, then every file.
std::vector<FileFilter> ExportFileFilters();

// The export dialog offers this name, and gives a name typed without an extension this one.
inline constexpr std::string_view ExportFileName = "События.ics";
inline constexpr std::string_view ExportExtension = "ics";

} // namespace ternak::program
