/*
 * Lays the table out in two passes: the first collects cleaned cells and the widest entry of each
 * column, the second pads every cell to that width. Widths are counted in characters, not bytes,
 * in both passes, so they agree.
 */
#include "cli/table_text.h"

#include <algorithm>
#include <vector>

namespace ternak::cli {
namespace {

// Control bytes would break the alignment; they show as spaces.
std::string Printable(std::string text) {
    // The cast matters where char is signed: bytes of 0x80 and above would be negative and count
    // as control bytes.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return text;
}

// The width of a UTF-8 text on a terminal, one column per character.
std::size_t DisplayWidth(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Skips UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9, two bytes but one column.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

std::string TableText(const EventTable& table) {
    std::vector<std::vector<std::string>> lines;
    for (int row = 0; row < table.RowCount(); ++row) {
        std::vector<std::string> line{row == 0 ? "#" : std::to_string(row)};
        for (int col = 0; col < table.ColCount(); ++col) {
            line.push_back(Printable(table.Cells(col, row)));
        }
        lines.push_back(std::move(line));
    }
    // Relies on row 0 being there, since front() needs a line.
    std::vector<std::size_t> widths(lines.front().size());
    for (const auto& line : lines) {
        for (std::size_t col = 0; col < line.size(); ++col) {
            widths[col] = std::max(widths[col], DisplayWidth(line[col]));
        }
    }
    std::string text;
    for (const auto& line : lines) {
        std::string out;
        for (std::size_t col = 0; col < line.size(); ++col) {
            if (col > 0) {
                out += "  ";
            }
            // Row numbers align right, cells left.
            const std::string padding(widths[col] - DisplayWidth(line[col]), ' ');
            out += col == 0 ? padding + line[col] : line[col] + padding;
        }
        // Drops the padding after the last filled cell.
        out.erase(out.find_last_not_of(' ') + 1);
        text += out + '\n';
    }
    return text;
}

} // namespace ternak::cli
