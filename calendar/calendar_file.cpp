/*
 * Picks the reader for a text by its first line that is not blank, ignoring case, and leaves the
 * parsing to that reader. A file takes the same path once its size has been bounded.
 */
#include "calendar/calendar_file.h"

#include "calendar/capitals.h"
#include "calendar/icalendar_reader.h"
#include "calendar/vcard_reader.h"
#include "common/bounded_input.h"
#include "common/errors.h"

#include <string>

namespace ternak {
namespace {

std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    return text;
}

// The first line that is not blank.
std::string_view FirstLine(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
        return {};
    }
    text.remove_prefix(start);
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    // The last kept index plus one is a length: "BEGIN:VCARD " keeps index 10, so 11 characters.
    return line.substr(0, line.find_last_not_of(" \t") + 1);
}

} // namespace

CalendarReading ReadCalendarText(std::string_view text, std::string_view path, Date today) {
    // This goes before FirstLine, which does not skip the mark as a blank and would return a line
    // matching neither keyword.
    text = WithoutByteOrderMark(text);
    const std::string_view first = FirstLine(text);
    if (SameInCapitals(first, "BEGIN:VCALENDAR")) {
        return ReadICalendar(text, path, today);
    }
    if (SameInCapitals(first, "BEGIN:VCARD")) {
        return ReadVCards(text);
    }
    // An empty or blank text ends here too.
    throw Error(MessageId::NeitherCalendarNorAddressBook, {std::string(path)});
}

CalendarReading ReadCalendarFile(const std::string& path, Date today) {
    return ReadCalendarText(ReadInputUpTo(path, LargestCalendarFile), path, today);
}

} // namespace ternak
