/*
 * Compares the cell with the fixed nameless text before trying the user's format, because a format
 * with separator "/" would reject its dots.
 */
#include "events/next_date_text.h"

#include "events/event_table.h"

namespace ternak {
namespace {

constexpr Date NamelessDate{std::chrono::year(1900), std::chrono::January, std::chrono::day(1)};

} // namespace

Date ParseNextDateText(std::string_view text, const DateContext& context) {
    return text == NamelessNextDate ? NamelessDate
                                    : ParseDateText(text, context.format, context.today);
}

} // namespace ternak
