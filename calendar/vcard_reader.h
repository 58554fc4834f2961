#pragma once

#include "calendar/calendar_event.h"

#include <string_view>

namespace ternak {

// The birthdays of a vCard text (versions 2.1 to 4): each card with a BDAY gives a yearly event
// "День рождения: " and the card's FN (or the given and family names of N). A birthday without
// a year is fine; of alternatives with one ALTID the date wins over free text. One that does
// not read as a day and month, or a card in another character set than UTF-8, is skipped with its
// reason. Cards without a birthday are no events.
CalendarReading ReadVCards(std::string_view text);

} // namespace ternak
