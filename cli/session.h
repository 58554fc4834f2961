#pragma once

#include "events/dates.h"
#include "events/event_table.h"
#include "settings/program_files.h"
#include "settings/settings.h"

#include <string>

namespace ternak::cli {

// The folder a command works on, loaded as the program loads it at start-up. The folder's lock is
// held in `lock` mode from before the load until the session ends: a command that changes the
// files holds them alone from the load to its last write, so that no other writer's change is
// lost in between.
class Session {
public:
    // `folder` ends with its separator. Raises the errors of locking and loading the folder's
    // files.
    Session(std::string folder, LockMode lock, DateContext dates,
            const std::string& defaultOutputPath);

    EventTable& Table() { return table_; }
    const Settings& CurrentSettings() const { return settings_; }
    const DateContext& Dates() const { return dates_; }
    ProgramFiles& Files() { return files_; }
    const ProgramFiles& Files() const { return files_; }

    // Writes the event file alone.
    void SaveEvents();
    // Writes both files as the program's save does.
    void SaveAll();

private:
    ProgramFiles files_;
    FileLock lock_;
    DateContext dates_;
    Settings settings_ = DesignSettings();
    EventTable table_ = EventTable::Design();
};

} // namespace ternak::cli
