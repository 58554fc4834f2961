#pragma once

#include <string>
#include <string_view>

namespace ternak::platform {

// The folder part of a path, cut after its last "\", "/" or ":" (which it keeps); empty when
// there is none.
std::string FolderOfPath(std::string_view path);

// The folder that holds the program's settings and event files, with its final separator: the
// program's own folder, as a portable install keeps them beside the program. When that folder
// may not be written and holds neither file (an installed program), the user's configuration
// folder instead: $XDG_CONFIG_HOME/ternak/, else ~/.config/ternak/ (%APPDATA%\ternak\ on Windows).
std::string AppDir();

// Where the composed picture goes unless the settings say otherwise: rs.bmp in the working
// folder at start-up, joined with the system's separator as they stand.
std::string DefaultOutputPath();

} // namespace ternak::platform
