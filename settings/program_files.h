#pragma once

#include "events/dates.h"
#include "events/event_table.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

#include <optional>
#include <string>

namespace ternak {

// The program's two files in its folder, as the window and ternak-cli both load and save them.
//
// When start-up fails before the stored events are read, the table in memory is not the
// user's: the first save then keeps the event file aside as a backup before replacing it.
class ProgramFiles {
public:
    // `appDir` ends with its separator.
    explicit ProgramFiles(std::string appDir) : appDir_(std::move(appDir)) {}

    const std::string& AppDir() const { return appDir_; }
    std::string SettingsPath() const { return appDir_ + std::string(SettingsFileName); }
    std::string EventsPath() const { return appDir_ + std::string(EventFileName); }

    // The start-up sequence: the settings into `settings` (without a settings file the table
    // shrinks to one empty event row), then the event file into `table` when there is one.
    // Raises at the first failure; what was read until then stays.
    SettingsFileState Load(Settings& settings, EventTable& table,
                           const std::string& defaultOutputPath);

    // SaveAll. Returns the backup's path when the stored events had to be kept aside first.
    std::optional<std::string> Save(const Settings& settings, EventTable& table,
                                    const DateContext& dates);

    // The event file alone.
    void SaveEvents(const EventTable& table) const;

    // Makes the folder, which may not exist before the first save, when `path` names a file in
    // it: the default output picture of an installed program goes there. Raises FileError.
    void MakeFolderFor(const std::string& path) const;

private:
    std::string KeepStoredEventsAside() const;

    std::string appDir_;
    bool storedEventsUnread_ = false;
};

} // namespace ternak
