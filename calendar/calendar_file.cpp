#include "calendar/calendar_file.h"

#include "calendar/icalendar_reader.h"
#include "calendar/vcard_reader.h"
#include "common/errors.h"

#include <algorithm>
#include <cctype>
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

// The first line that is not blank, in capitals.
std::string FirstLine(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
        return {};
    }
    text.remove_prefix(start);
    std::string line(text.substr(0, text.find_first_of("\r\n")));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.pop_back();
    }
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return line;
}

} // namespace

CalendarReading ReadCalendarText(std::string_view text, std::string_view path, Date today) {
    text = WithoutByteOrderMark(text);
    const std::string first = FirstLine(text);
    if (first == "BEGIN:VCALENDAR") {
        return ReadICalendar(text, today);
    }
    if (first == "BEGIN:VCARD") {
        return ReadVCards(text);
    }
    throw Error(Quoted(std::string(path)) + " is neither a calendar nor an address book");
}

} // namespace ternak
