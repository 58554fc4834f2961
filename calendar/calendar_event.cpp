#include "calendar/calendar_event.h"

namespace ternak {

std::string OneLineName(std::string_view text) {
    std::string name;
    name.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        name += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
    }
    return name;
}

} // namespace ternak
