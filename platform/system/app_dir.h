#pragma once

#include <string>
#include <string_view>

namespace ternak::platform {

// The folder part of a path, cut after its last "\", "/" or ":" (which it keeps); empty when
// there is none.
std::string FolderOfPath(std::string_view path);

// The folder that holds the program's settings and event files, with its final separator.
// A program run from the folder it was installed into (on Windows any folder under Program Files)
// keeps them in the user's configuration folder, so that every user has their own:
// $XDG_CONFIG_HOME/ternak/, else ~/.config/ternak/; %APPDATA%\ternak\ on Windows.
// Any other copy keeps them beside itself, as a portable copy does, unless its folder may not be
// written and holds neither file; then the configuration folder serves. The folder may not exist
// yet: the first save makes it.
std::string AppDir();

// Where the composed picture goes unless the settings say otherwise: rs.bmp beside the program's
// files when they are kept in the configuration folder, else in the working folder at start-up.
std::string DefaultOutputPath();

// rs.bmp in the working folder, joined with the system's separator as they stand.
std::string WorkingFolderOutputPath();

} // namespace ternak::platform
