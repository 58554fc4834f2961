/*
 * Loads and saves the settings and events of one folder while keeping track of which event file
 * this program last saw. Load, ReloadEvents and the saves each record the file's stamp in
 * knownEvents_, and EventFileOnDisk compares the present stamp with it. Save uses that answer to
 * copy a file it does not know to a backup before replacing it. None of these methods takes the
 * lock itself; the caller gets it from Lock and holds it around them.
 */
#include "settings/program_files.h"

#include "common/files.h"
#include "events/event_file.h"
#include "events/stored_dates.h"

namespace ternak {

FileLock ProgramFiles::Lock(LockMode mode, std::chrono::milliseconds patience,
                            const LockWait& wait) const {
    // A shared lock leaves a missing folder missing, so that merely reading creates nothing.
    if (mode == LockMode::Exclusive) {
        CreateFolders(appDir_);
    }
    return FileLock(LockPath(), mode, patience, wait);
}

SettingsFileState ProgramFiles::Load(Settings& settings, EventTable& table,
                                     const std::string& defaultOutputPath,
                                     const DateContext& dates) {
    const SettingsFileState state = LoadSettings(settings, appDir_, defaultOutputPath);
    if (!state.filePresent) {
        table.SetRowCount(2);
    }
    // The stamp is taken before the read: a write that slips in between then shows up as Changed
    // instead of passing for known. It is recorded only at the end, so a load that throws leaves
    // the file unknown and the next Save backs it up.
    const std::optional<FileStamp> stamp = StampOf(EventsPath());
    if (IsRegularFile(EventsPath())) {
        LoadEventFile(table, EventsPath());
        ReadStoredNextDates(table, dates);
    }
    knownEvents_ = stamp;
    return state;
}

EventFileState ProgramFiles::EventFileOnDisk() const {
    // A file that is gone has nothing to lose: the next save writes it again.
    const std::optional<FileStamp> stamp = StampOf(EventsPath());
    if (!stamp || stamp == knownEvents_) {
        return EventFileState::AsKnown;
    }
    // Any further write gives the file a new stamp, which turns Unreadable back into Changed and
    // makes another reload worthwhile.
    return stamp == unreadableEvents_ ? EventFileState::Unreadable : EventFileState::Changed;
}

void ProgramFiles::ReloadEvents(EventTable& table, const DateContext& dates) {
    const std::optional<FileStamp> stamp = StampOf(EventsPath());
    try {
        LoadEventFile(table, EventsPath());
    } catch (...) {
        // knownEvents_ stays as it was, so a later Save still keeps the unreadable file aside.
        unreadableEvents_ = stamp;
        throw;
    }
    ReadStoredNextDates(table, dates);
    knownEvents_ = stamp;
}

std::optional<std::string> ProgramFiles::Save(const Settings& settings, EventTable& table,
                                              const DateContext& dates) {
    std::optional<std::string> backup;
    if (EventFileOnDisk() != EventFileState::AsKnown && IsRegularFile(EventsPath())) {
        backup = NewBackupPath();
        // The bytes are copied without being parsed, so a file that cannot be loaded is kept as
        // well.
        WriteFileAtomically(*backup, ReadWholeFile(EventsPath()));
        // Kept once, even when the save below fails.
        knownEvents_ = StampOf(EventsPath());
    }
    SaveAll(settings, table, appDir_, dates);
    knownEvents_ = StampOf(EventsPath());
    return backup;
}

// Replaces the event file without asking EventFileOnDisk and without a backup, unlike Save.
void ProgramFiles::SaveEvents(const EventTable& table, const DateContext& dates) {
    CreateFolders(appDir_);
    SaveEventFile(WithStoredNextDates(table, dates), EventsPath());
    knownEvents_ = StampOf(EventsPath());
}

// The event file itself is untouched, so knownEvents_ does not change.
std::string ProgramFiles::KeepEventsAside(const EventTable& table, const DateContext& dates) const {
    std::string backup = NewBackupPath();
    SaveEventFile(WithStoredNextDates(table, dates), backup);
    return backup;
}

void ProgramFiles::MakeFolderFor(const std::string& path) const {
    // A comparison of plain text: with "/home/user/ternak/" the path "/home/user/ternak/a.png"
    // matches, but "/home/user/ternak2/a.png" does not, thanks to the ending separator. Only the
    // folder itself is made, no subfolder named in `path`.
    if (path.starts_with(appDir_)) {
        CreateFolders(appDir_);
    }
}

std::string ProgramFiles::NewBackupPath() const {
    // An earlier backup is never overwritten.
    std::string backup = EventsPath() + ".bak";
    std::error_code ec;
    // Takes the first free name: ".bak", then ".2.bak", ".3.bak" and so on after the event file's
    // name.
    for (int n = 2; std::filesystem::exists(FsPath(backup), ec); ++n) {
        backup = EventsPath() + "." + std::to_string(n) + ".bak";
    }
    return backup;
}

} // namespace ternak
