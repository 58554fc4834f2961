/*
 * Flattens text to one line, a byte at a time.
 */
#include "calendar/calendar_event.h"

namespace ternak {
namespace {

bool IsControl(char c) {
    // A plain char may be signed: without the cast, UTF-8 bytes from 0x80 up would be negative and
    // count as controls.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

} // namespace

std::string OneLineName(std::string_view text) {
    std::string name;
    name.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        name += IsControl(text[i]) ? ' ' : text[i];
    }
    return name;
}

} // namespace ternak
