#pragma once

#include "common/file_lock.h"
#include "common/file_stamp.h"
#include "events/dates.h"
#include "events/event_table.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

#include <chrono>
#include <optional>
#include <string>

namespace ternak {

// Beside the settings and event files; every program that reads or writes them locks it first.
inline constexpr std::string_view LockFileName = "ternak.lock";
// What the last sync with a calendar left on both sides.
inline constexpr std::string_view SyncStateFileName = "ternak.sync";

// How long a program waits while another one reads or writes the files.
inline constexpr std::chrono::seconds LockPatience{30};

// Where the event file on disk stands against the one this program last read or wrote.
enum class EventFileState {
    AsKnown,    // the same file, or none at all
    Changed,    // another program wrote it since
    Unreadable, // changed, and a reload found it unreadable; nothing new since
};

// The program's two files in its folder, as the window and ternak-cli both load and save them.
//
// Callers hold the folder's lock around each load and save (Lock): shared to read, exclusive
// from the load of a change to its last write. The event file that was last read or written here
// is remembered; before a save replaces one that is not, that one is kept aside as a backup
// (after a start-up that failed before reading it, or after another program wrote it).
class ProgramFiles {
public:
    // `appDir` ends with its separator.
    explicit ProgramFiles(std::string appDir) : appDir_(std::move(appDir)) {}

    const std::string& AppDir() const { return appDir_; }
    std::string SettingsPath() const { return appDir_ + std::string(SettingsFileName); }
    std::string EventsPath() const { return appDir_ + std::string(EventFileName); }
    std::string LockPath() const { return appDir_ + std::string(LockFileName); }
    std::string SyncStatePath() const { return appDir_ + std::string(SyncStateFileName); }

    // The folder's lock, waiting for it up to `patience` as `wait` says. An exclusive lock makes
    // the missing folder first, as a write to it would. Raises LockTimeoutError and FileError.
    FileLock Lock(LockMode mode, std::chrono::milliseconds patience = LockPatience,
                  const LockWait& wait = {}) const;

    // The start-up sequence: the settings into `settings` (without a settings file the table
    // shrinks to one empty event row), then the event file into `table` when there is one, its
    // next dates in the user's format. Raises at the first failure; what was read until then
    // stays.
    SettingsFileState Load(Settings& settings, EventTable& table,
                           const std::string& defaultOutputPath, const DateContext& dates);

    EventFileState EventFileOnDisk() const;
    // Reads the event file anew into `table`, whole or not at all. Raises FileError; the file
    // then counts as Unreadable until it changes again.
    void ReloadEvents(EventTable& table, const DateContext& dates);

    // SaveAll. Returns the backup's path when the stored events had to be kept aside first.
    std::optional<std::string> Save(const Settings& settings, EventTable& table,
                                    const DateContext& dates);

    // The event file alone.
    void SaveEvents(const EventTable& table, const DateContext& dates);

    // Writes `table` to a new backup file beside the event file and returns its path.
    std::string KeepEventsAside(const EventTable& table, const DateContext& dates) const;

    // Makes the folder, which may not exist before the first save, when `path` names a file in
    // it: the default output picture of an installed program goes there. Raises FileError.
    void MakeFolderFor(const std::string& path) const;

private:
    // A backup's path that no earlier backup holds.
    std::string NewBackupPath() const;

    std::string appDir_;
    // The event file last read or written here, and the one a reload could not read.
    std::optional<FileStamp> knownEvents_;
    std::optional<FileStamp> unreadableEvents_;
};

} // namespace ternak
