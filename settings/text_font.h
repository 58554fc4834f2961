#pragma once

#include "settings/color.h"

#include <cstdint>
#include <string>

namespace ternak {

// The font the reminders are drawn with. "default" and size 0 stand for the platform's default
// face and size; DefaultColor for its default text colour. Underline and strike-out are the
// font dialog's, kept while the program runs but not stored.
struct TextFont {
    std::string name = "default";
    std::int32_t size = 0; // points at the screen's resolution
    Color color = DefaultColor;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    friend bool operator==(const TextFont&, const TextFont&) = default;
};

} // namespace ternak
