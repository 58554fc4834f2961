#pragma once

#include "events/dates.h"
#include "events/event_table.h"

#include <array>
#include <numeric>
#include <string>

namespace ternak::program {

using ColumnWidths = std::array<int, EventColumnCount>;

// The event grid's column widths in the design's pixels, and what they make together.
inline constexpr ColumnWidths DesignColumnWidths = {37, 43, 35, 49, 267, 68, 52};
inline constexpr int DesignColumnsWidth =
    std::accumulate(DesignColumnWidths.begin(), DesignColumnWidths.end(), 0);

// The grid's column widths at the window's scale. Each column is at least its scaled design
// width and what its text needs (its header; for the next date, a whole date too). The name
// column gives back what that took, so that the columns together stay `scaledColumnsWidth`
// wide, but never below what its own header needs.
ColumnWidths FitColumnWidths(const ColumnWidths& scaledDesign, int scaledColumnsWidth,
                             const ColumnWidths& needed);

// The widest next date in the user's format, which its column must show whole: two-digit day and
// month, a four-digit year, wide digits.
std::string WidestDateText(const DateFormat& format);

} // namespace ternak::program
