/*
 * Works out the grid's column widths and the date text to measure them by.
 */
#include "program/grid_columns.h"

#include <algorithm>
#include <chrono>
#include <numeric>

namespace ternak::program {

ColumnWidths FitColumnWidths(const ColumnWidths& scaledDesign, int scaledColumnsWidth,
                             const ColumnWidths& needed) {
    ColumnWidths widths{};
    std::transform(scaledDesign.begin(), scaledDesign.end(), needed.begin(), widths.begin(),
                   [](int design, int need) { return std::max(design, need); });
    // Only the name column absorbs the difference, down to what it needs. If the widths add up to
    // 420 for a space of 400, it gives up 20; if they add up to 380, it gains 20.
    const int beyond = std::accumulate(widths.begin(), widths.end(), 0) - scaledColumnsWidth;
    widths[ColName] = std::max(widths[ColName] - beyond, needed[ColName]);
    return widths;
}

std::string WidestDateText(const DateFormat& format) {
    // Day and month both have two digits, so a format without leading zeros is also measured at
    // full length.
    return FormatDateText(
        Date{std::chrono::year(2888), std::chrono::December, std::chrono::day(28)}, format);
}

} // namespace ternak::program
