#include "events/event_file.h"

#include "common/files.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace ternak {
namespace {

constexpr char Quote = '"';
constexpr char Separator = ';';
constexpr std::string_view LineEnd = "\r\n";

// The blank and every control byte.
bool IsBlankByte(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

// ";" and the control bytes that end an unquoted field; NUL, tab, LF and CR stay part of it.
bool EndsPlainField(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == Separator || (byte >= 0x01 && byte <= 0x1F && c != '\t' && c != '\n' && c != '\r');
}

bool NeedsQuoting(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return IsBlankByte(c) || c == Quote || c == Separator; });
}

void AppendField(std::string& line, std::string_view text) {
    if (!NeedsQuoting(text)) {
        line += text;
        return;
    }
    line += Quote;
    for (char c : text) {
        if (c == Quote) {
            line += Quote;
        }
        line += c;
    }
    line += Quote;
}

// `pos` is at the opening quote; leaves it just past the closing one. Without a closing quote
// the field runs to the end of the line.
std::string ReadQuotedField(std::string_view line, std::size_t& pos) {
    std::string field;
    std::size_t j = pos + 1;
    while (j < line.size()) {
        if (line[j] == Quote) {
            if (j + 1 == line.size() || line[j + 1] != Quote) {
                break;
            }
            ++j;
        }
        field += line[j];
        ++j;
    }
    pos = std::min(j + 1, line.size());
    return field;
}

std::string ReadPlainField(std::string_view line, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < line.size() && !EndsPlainField(line[pos])) {
        ++pos;
    }
    return std::string(line.substr(start, pos - start));
}

bool IsBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), IsBlankByte);
}

// Lines end at CR LF, at LF or at CR.
std::vector<std::string_view> NonBlankLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
        const std::string_view line = bytes.substr(start, end - start);
        if (!IsBlankLine(line)) {
            lines.push_back(line);
        }
        start = bytes.substr(end, 2) == LineEnd ? end + 2 : end + 1;
    }
    return lines;
}

std::vector<std::string> RowCells(const EventTable& table, int row) {
    std::vector<std::string> cells;
    cells.reserve(static_cast<std::size_t>(table.ColCount()));
    for (int col = 0; col < table.ColCount(); ++col) {
        cells.push_back(table.Cells(col, row));
    }
    return cells;
}

} // namespace

std::string FormatEventLine(const std::vector<std::string>& cells) {
    // A lone empty cell would give an empty line, which loading skips as blank.
    if (cells.size() == 1 && cells.front().empty()) {
        return {Quote, Quote};
    }
    std::string line;
    for (std::size_t col = 0; col < cells.size(); ++col) {
        if (col > 0) {
            line += Separator;
        }
        AppendField(line, cells[col]);
    }
    return line;
}

std::vector<std::string> SplitEventLine(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    bool first = true;
    while (pos < line.size()) {
        if (!first && line[pos] == Separator) {
            ++pos;
        }
        if (pos < line.size()) {
            fields.push_back(line[pos] == Quote ? ReadQuotedField(line, pos)
                                                : ReadPlainField(line, pos));
        } else {
            // The line ended right after a separator.
            fields.emplace_back();
        }
        while (pos < line.size() && IsBlankByte(line[pos])) {
            ++pos;
        }
        first = false;
    }
    return fields;
}

void SaveEventFile(const EventTable& table, const std::string& path) {
    std::string bytes;
    for (int row = 0; row < table.RowCount(); ++row) {
        bytes += FormatEventLine(RowCells(table, row));
        bytes += LineEnd;
    }
    WriteFileAtomically(path, bytes);
}

void LoadEventFile(EventTable& table, const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    const std::vector<std::string_view> lines = NonBlankLines(bytes);
    if (lines.empty()) {
        return;
    }
    std::vector<std::vector<std::string>> rows;
    rows.reserve(lines.size());
    for (std::string_view line : lines) {
        rows.push_back(SplitEventLine(line));
    }
    // Filled aside so that the table changes only once everything has been read.
    EventTable loaded;
    loaded.SetColCount(static_cast<int>(rows.front().size()));
    loaded.SetRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < loaded.RowCount(); ++row) {
        std::vector<std::string>& fields = rows[static_cast<std::size_t>(row)];
        const int kept = std::min(static_cast<int>(fields.size()), loaded.ColCount());
        for (int col = 0; col < kept; ++col) {
            loaded.Cells(col, row) = std::move(fields[static_cast<std::size_t>(col)]);
        }
    }
    table = std::move(loaded);
}

} // namespace ternak
