#pragma once

#include <string>

namespace ternak::platform {

// Starting the program at login: an XDG autostart entry ($XDG_CONFIG_HOME/autostart/ternak.desktop,
// else ~/.config/autostart/) that runs `program`.
bool AutostartEnabled();
// Raises FileError when the entry cannot be written or removed.
void EnableAutostart(const std::string& program);
void DisableAutostart();

// The entry's path, for messages.
std::string AutostartEntryPath();

} // namespace ternak::platform
