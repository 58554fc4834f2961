#pragma once

#include "events/dates.h"
#include "events/event_table.h"
#include "settings/settings.h"

#include <optional>
#include <string>

namespace ternak {

inline constexpr std::string_view SettingsSection = "Настройки";
inline constexpr std::string_view SettingsFileName = "ternak.ini";
inline constexpr std::string_view EventFileName = "ternak.dat";

// What reading the settings file decides besides the settings themselves.
struct SettingsFileState {
    bool filePresent = false;
    // The colour chooser starts at the box colour only when the settings file said it.
    std::optional<Color> chooserColor;
};

// Fills `settings` from `appDir` + "ternak.ini", each field as soon as it is read. Without the
// file: Arial 14, a light yellow box, the default output path. A value that does not convert
// raises ConversionError at its key: the fields before it keep their new values, the rest their
// values from before. Raises FileError for a file that cannot be read.
SettingsFileState LoadSettings(Settings& settings, const std::string& appDir,
                               const std::string& defaultOutputPath);

// Normalises the events, then writes the settings file with the event file written right
// after its first entry. Raises ConversionError (nothing written) and FileError (what was written
// before stays).
void SaveAll(const Settings& settings, EventTable& table, const std::string& appDir,
             const DateContext& dates);

} // namespace ternak
