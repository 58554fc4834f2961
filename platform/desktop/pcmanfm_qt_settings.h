#pragma once

#include <string>
#include <vector>

namespace ternak::platform {

// Where pcmanfm-qt keeps its settings, and what it reads from them at its start.

// The settings profile a pcmanfm-qt started with `arguments` uses ("--profile NAME", "-p
// NAME"; "default" without one).
std::string PcmanfmQtProfile(const std::vector<std::string>& arguments);

// The settings file of that profile, in the user's configuration folder.
std::string PcmanfmQtSettingsPath(const std::string& profile);

// The wallpaper mode the settings file's text holds: "WallpaperMode" of the group "Desktop",
// "none" (pcmanfm-qt's own reading) when it holds none.
std::string StoredWallpaperMode(const std::string& settingsText);

} // namespace ternak::platform
