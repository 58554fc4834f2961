/*
 * Gathers the birthdays of a vCard text, one card at a time. ReadVCards opens a Card at BEGIN,
 * Take stores in it the few lines that matter, and at END EventOf turns it into either an event or
 * a skipped entry with its reason. Nothing is judged before END, because the name, the date and
 * the character set may come in any order within a card.
 */
#include "calendar/vcard_reader.h"

#include "calendar/capitals.h"
#include "calendar/vcard_lines.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ternak {
namespace {

constexpr std::string_view BirthdayPrefix = "День рождения: ";

struct DayAndMonth {
    int day;
    int month;
};

// True for an empty text as well; BirthdayOf checks the length itself.
bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits only and does not guard against overflow; BirthdayOf passes two at a time.
int Number(std::string_view digits) {
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// A birthday as "YYYY-MM-DD", "YYYYMMDD", or without the year as "--MM-DD" or "--MMDD", any of
// them followed by a time. 29 February is a day and month like any other.
std::optional<DayAndMonth> BirthdayOf(std::string_view value) {
    value = value.substr(0, value.find_first_of("Tt"));
    // Must be known before the dashes are filtered out, since it decides whether four or eight
    // digits are expected.
    const bool withoutYear = value.starts_with("--");
    if (withoutYear) {
        value.remove_prefix(2);
    }
    std::string digits;
    std::copy_if(value.begin(), value.end(), std::back_inserter(digits),
                 [](char c) { return c != '-'; });
    if (!AllDigits(digits) || digits.size() != (withoutYear ? 4u : 8u)) {
        return std::nullopt;
    }
    // The last four digits are month and day in each form: "1985-04-12" becomes "19850412", then
    // "0412", so month 4 and day 12.
    const std::string_view monthAndDay = std::string_view(digits).substr(digits.size() - 4);
    const DayAndMonth result{Number(monthAndDay.substr(2)), Number(monthAndDay.substr(0, 2))};
    // Checked in a leap year so that 29 February passes while 31 April does not. The card's own
    // year takes no part.
    const std::chrono::year_month_day inLeapYear{
        std::chrono::year(2000), std::chrono::month(static_cast<unsigned>(result.month)),
        std::chrono::day(static_cast<unsigned>(result.day))};
    return inLeapYear.ok() ? std::optional(result) : std::nullopt;
}

// What one card says of the person and the birthday.
struct Card {
    std::string formattedName;
    std::string structuredName;
    // Unset while the card has no BDAY. An empty string stands for one given as free text, which
    // BirthdayOf then refuses.
    std::optional<std::string> birthday;
    // The birthday's ALTID, and whether it is a date rather than free text.
    std::string birthdayAltId;
    bool birthdayIsDate = false;
    bool otherCharset = false;
};

bool IsOtherCharset(const VCardLine& line) {
    const std::string charset = line.Parameter("CHARSET");
    return !charset.empty() && !SameInCapitals(charset, "UTF-8");
}

// "Given Additional Family" from N's "Family;Given;Additional;Prefixes;Suffixes".
std::string NameOfParts(std::string_view value) {
    const std::vector<std::string> parts = VCardComponents(value);
    std::string name;
    // Indexes into N: given, additional, family. Short values and empty parts are passed over, so
    // no double blank appears.
    for (const std::size_t i : {1u, 2u, 0u}) {
        if (i < parts.size() && !parts[i].empty()) {
            name += name.empty() ? "" : " ";
            name += parts[i];
        }
    }
    return name;
}

// A later FN, N or BDAY replaces an earlier one, apart from the alternative handled below.
void Take(const VCardLine& line, Card& card) {
    if (line.name == "FN") {
        card.formattedName = UnescapeVCardText(line.value);
    } else if (line.name == "N") {
        card.structuredName = NameOfParts(line.value);
    } else if (line.name == "BDAY") {
        // A birthday given as free text ("VALUE=text") has no day to take; as an alternative of a
        // date (the same ALTID) it gives way to the date.
        const std::string type = line.Parameter("VALUE");
        const bool isDate = type.empty() || SameInCapitals(type, "date");
        const std::string altId = line.Parameter("ALTID");
        // Needed only when the text follows the date; a date that follows the text simply
        // overwrites it. The ALTID must not be empty, or two unrelated lines without one would
        // count as alternatives.
        if (!isDate && card.birthdayIsDate && !altId.empty() && altId == card.birthdayAltId) {
            return;
        }
        card.birthday = isDate ? line.value : std::string();
        card.birthdayAltId = altId;
        card.birthdayIsDate = isDate;
    } else {
        return;
    }
    // Reached only by lines that were used, so a foreign character set on a note or an address
    // does not cost the card its birthday.
    card.otherCharset = card.otherCharset || IsOtherCharset(line);
}

std::variant<CalendarEvent, SkippedEvent> EventOf(const Card& card) {
    const std::string& name = card.formattedName.empty() ? card.structuredName : card.formattedName;
    const std::string rowName = std::string(BirthdayPrefix) + OneLineName(name);
    // The card must have a birthday here; ReadVCards calls EventOf only then.
    const std::optional<DayAndMonth> birthday = BirthdayOf(*card.birthday);
    // The character set is tested first: a card that fails several tests is reported with this
    // reason.
    if (card.otherCharset) {
        return SkippedEvent{rowName, SkipReason::OtherCharset, std::nullopt};
    }
    if (name.empty()) {
        return SkippedEvent{rowName, SkipReason::NoName, std::nullopt};
    }
    if (!birthday) {
        return SkippedEvent{rowName, SkipReason::UnreadableBirthday, std::nullopt};
    }
    return CalendarEvent{rowName, birthday->day, birthday->month, std::nullopt, 0};
}

} // namespace

CalendarReading ReadVCards(std::string_view text) {
    CalendarReading reading;
    std::optional<Card> card;
    for (const VCardLine& line : SplitVCardLines(text)) {
        if (line.name == "BEGIN" && SameInCapitals(line.value, "VCARD")) {
            // A BEGIN inside an open card starts afresh and drops what was gathered; a card that
            // reaches no END gives nothing.
            card.emplace();
        } else if (line.name == "END" && card) {
            if (card->birthday) {
                auto outcome = EventOf(*card);
                if (auto* event = std::get_if<CalendarEvent>(&outcome)) {
                    reading.events.push_back(std::move(*event));
                } else {
                    reading.skipped.push_back(std::move(std::get<SkippedEvent>(outcome)));
                }
            }
            card.reset();
        } else if (card) {
            Take(line, *card);
        }
    }
    return reading;
}

} // namespace ternak
