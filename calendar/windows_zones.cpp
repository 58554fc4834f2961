/*
 * Translates the zone names Windows uses into names of the zone database by looking them up in a
 * fixed table. The table is compiled in, so a lookup reads no registry, file or system setting and
 * gives the same answer on each platform. Its rows are not in alphabetical order, which is why the
 * lookup walks them from the top instead of halving the range. The array's size is written out: a
 * new row needs the number raised with it, and a number too high would leave empty pairs at the
 * end that match an empty name.
 */
#include "calendar/windows_zones.h"

#include <array>
#include <utility>

namespace ternak {
namespace {

// The common Windows zones, each with the zone database's city Windows itself maps it to.
constexpr std::array<std::pair<std::string_view, std::string_view>, 68> WindowsZones{{
    {"Hawaiian Standard Time", "Pacific/Honolulu"},
    {"Alaskan Standard Time", "America/Anchorage"},
    {"Pacific Standard Time", "America/Los_Angeles"},
    {"US Mountain Standard Time", "America/Phoenix"},
    {"Mountain Standard Time", "America/Denver"},
    {"Central Standard Time", "America/Chicago"},
    {"Central America Standard Time", "America/Guatemala"},
    {"Canada Central Standard Time", "America/Regina"},
    {"Central Standard Time (Mexico)", "America/Mexico_City"},
    {"Eastern Standard Time", "America/New_York"},
    {"US Eastern Standard Time", "America/Indiana/Indianapolis"},
    {"Atlantic Standard Time", "America/Halifax"},
    {"Newfoundland Standard Time", "America/St_Johns"},
    {"E. South America Standard Time", "America/Sao_Paulo"},
    {"Argentina Standard Time", "America/Argentina/Buenos_Aires"},
    {"SA Pacific Standard Time", "America/Bogota"},
    {"Pacific SA Standard Time", "America/Santiago"},
    {"UTC", "UTC"},
    {"GMT Standard Time", "Europe/London"},
    {"Greenwich Standard Time", "Atlantic/Reykjavik"},
    {"W. Europe Standard Time", "Europe/Berlin"},
    {"Central Europe Standard Time", "Europe/Budapest"},
    {"Central European Standard Time", "Europe/Warsaw"},
    {"Romance Standard Time", "Europe/Paris"},
    {"W. Central Africa Standard Time", "Africa/Lagos"},
    {"GTB Standard Time", "Europe/Bucharest"},
    {"FLE Standard Time", "Europe/Kiev"},
    {"E. Europe Standard Time", "Europe/Chisinau"},
    {"Kaliningrad Standard Time", "Europe/Kaliningrad"},
    {"Egypt Standard Time", "Africa/Cairo"},
    {"South Africa Standard Time", "Africa/Johannesburg"},
    {"Israel Standard Time", "Asia/Jerusalem"},
    {"Turkey Standard Time", "Europe/Istanbul"},
    {"Belarus Standard Time", "Europe/Minsk"},
    {"Russian Standard Time", "Europe/Moscow"},
    {"Arab Standard Time", "Asia/Riyadh"},
    {"Arabian Standard Time", "Asia/Dubai"},
    {"Iran Standard Time", "Asia/Tehran"},
    {"Russia Time Zone 3", "Europe/Samara"},
    {"Azerbaijan Standard Time", "Asia/Baku"},
    {"Georgian Standard Time", "Asia/Tbilisi"},
    {"Caucasus Standard Time", "Asia/Yerevan"},
    {"Afghanistan Standard Time", "Asia/Kabul"},
    {"Ekaterinburg Standard Time", "Asia/Yekaterinburg"},
    {"Pakistan Standard Time", "Asia/Karachi"},
    {"West Asia Standard Time", "Asia/Tashkent"},
    {"India Standard Time", "Asia/Kolkata"},
    {"Nepal Standard Time", "Asia/Kathmandu"},
    {"Central Asia Standard Time", "Asia/Almaty"},
    {"Omsk Standard Time", "Asia/Omsk"},
    {"N. Central Asia Standard Time", "Asia/Novosibirsk"},
    {"North Asia Standard Time", "Asia/Krasnoyarsk"},
    {"SE Asia Standard Time", "Asia/Bangkok"},
    {"North Asia East Standard Time", "Asia/Irkutsk"},
    {"China Standard Time", "Asia/Shanghai"},
    {"Singapore Standard Time", "Asia/Singapore"},
    {"Taipei Standard Time", "Asia/Taipei"},
    {"W. Australia Standard Time", "Australia/Perth"},
    {"Tokyo Standard Time", "Asia/Tokyo"},
    {"Korea Standard Time", "Asia/Seoul"},
    {"Yakutsk Standard Time", "Asia/Yakutsk"},
    {"Cen. Australia Standard Time", "Australia/Adelaide"},
    {"AUS Eastern Standard Time", "Australia/Sydney"},
    {"E. Australia Standard Time", "Australia/Brisbane"},
    {"Vladivostok Standard Time", "Asia/Vladivostok"},
    {"Magadan Standard Time", "Asia/Magadan"},
    {"Russia Time Zone 11", "Asia/Kamchatka"},
    {"New Zealand Standard Time", "Pacific/Auckland"},
}};

} // namespace

// The result views a string literal of the table, so it stays valid for the whole run and does not
// depend on the argument's lifetime. A genuine Windows name that has no row gives nothing too, so
// a caller has to be ready for that as well as for names that are no Windows names at all.
std::optional<std::string_view> ZoneOfWindowsName(std::string_view windowsName) {
    for (const auto& [windows, zone] : WindowsZones) {
        // The whole name must match, capitals and blanks included. Looking for a part of it would
        // mix up zones: "Central Standard Time" is America/Chicago but "Central Standard Time
        // (Mexico)" is America/Mexico_City, and "US Mountain Standard Time" contains the name of
        // another row.
        if (windows == windowsName) {
            return zone;
        }
    }
    return std::nullopt;
}

} // namespace ternak
