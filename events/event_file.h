#pragma once

#include "events/event_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace ternak {

// The event file: one line per table row, header row first, cells separated by ";" and quoted
// when they hold a blank, a control byte, a double quote or a ";". Every line ends with CR LF.

// Replaces the file's content with the whole table. Raises FileError; the old file stays whole.
void SaveEventFile(const EventTable& table, const std::string& path);

// Replaces the table with the file's rows. Blank lines are skipped; a file without any other
// line leaves the table as it is, and so does every failure. Raises FileError.
void LoadEventFile(EventTable& table, const std::string& path);

// One row's line without its line end.
std::string FormatEventLine(const std::vector<std::string>& cells);

// The fields of one line. Bytes after a closing quote start a further field, blanks between a
// closing quote and the next ";" are skipped, and a quote left open runs to the end of the line.
std::vector<std::string> SplitEventLine(std::string_view line);

} // namespace ternak
