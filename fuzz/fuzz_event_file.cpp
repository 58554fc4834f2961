// LoadEventFile on any file content: only Error escapes, a failure or a file of blank lines
// leaves the table as it was, and a loaded table survives SaveEventFile and LoadEventFile.

#include "common/errors.h"
#include "events/event_file.h"
#include "events/event_table.h"
#include "events/table_builder.h"
#include "invariant.h"
#include "scratch_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ternak::fuzz {
namespace {

// A table unlike any loaded one, so that a change shows.
EventTable MarkedTable() {
    EventTable table = EventTable::Design();
    table.SetColCount(9);
    table.Cells(8, 2) = "marker";
    return table;
}

bool IsBlankByte(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

// Lines end at CR LF, LF or CR; a line of blanks and control bytes alone is no row.
int NonBlankLineCount(std::string_view bytes) {
    int count = 0;
    bool blank = true;
    for (char c : bytes) {
        if (c == '\r' || c == '\n') {
            count += blank ? 0 : 1;
            blank = true;
        } else {
            blank = blank && IsBlankByte(c);
        }
    }
    return count + (blank ? 0 : 1);
}

bool HoldsLineEnd(const std::string& cell) {
    return cell.find_first_of("\r\n") != std::string::npos;
}

} // namespace
} // namespace ternak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ternak;
    using namespace ternak::fuzz;
    using testing::AllCells;
    using testing::Cells;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = WriteScratchFile("ternak.dat", bytes);

    EventTable table = MarkedTable();
    const Cells before = AllCells(table);
    try {
        LoadEventFile(table, path);
    } catch (const Error&) {
        Require(AllCells(table) == before, "a failed load leaves the table as it was");
        return 0;
    }
    const int rows = NonBlankLineCount(bytes);
    if (rows == 0) {
        Require(AllCells(table) == before, "a file of blank lines leaves the table as it was");
        return 0;
    }
    Require(table.RowCount() == rows, "every non-blank line is a row");
    Require(table.ColCount() >= EventColumnCount, "the table keeps the seven event columns");
    const Cells loaded = AllCells(table);
    Require(std::ranges::none_of(
                loaded, [](const auto& row) { return std::ranges::any_of(row, HoldsLineEnd); }),
            "no cell holds a line end");

    const std::string savedPath = ScratchPath("saved.dat");
    SaveEventFile(table, savedPath);
    EventTable reloaded;
    LoadEventFile(reloaded, savedPath);
    Require(reloaded.RowCount() == table.RowCount() && reloaded.ColCount() == table.ColCount(),
            "a saved table loads back with its size");
    Require(AllCells(reloaded) == loaded, "a saved table loads back cell for cell");
    return 0;
}
