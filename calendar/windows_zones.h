#pragma once

#include <optional>
#include <string_view>

namespace ternak {

// The zone database's name of a zone Windows names its own way, as Outlook writes it in a TZID
// ("Russian Standard Time" is Europe/Moscow); nothing for a name Windows does not use.
std::optional<std::string_view> ZoneOfWindowsName(std::string_view windowsName);

} // namespace ternak
