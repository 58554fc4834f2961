#include "settings/program_files.h"

#include "common/files.h"
#include "events/event_file.h"

namespace ternak {

SettingsFileState ProgramFiles::Load(Settings& settings, EventTable& table,
                                     const std::string& defaultOutputPath) {
    storedEventsUnread_ = IsRegularFile(EventsPath());
    const SettingsFileState state = LoadSettings(settings, appDir_, defaultOutputPath);
    if (!state.filePresent) {
        table.SetRowCount(2);
    }
    if (IsRegularFile(EventsPath())) {
        LoadEventFile(table, EventsPath());
    }
    storedEventsUnread_ = false;
    return state;
}

std::optional<std::string> ProgramFiles::Save(const Settings& settings, EventTable& table,
                                              const DateContext& dates) {
    std::optional<std::string> backup;
    if (storedEventsUnread_ && IsRegularFile(EventsPath())) {
        backup = KeepStoredEventsAside();
    }
    storedEventsUnread_ = false;
    SaveAll(settings, table, appDir_, dates);
    return backup;
}

void ProgramFiles::SaveEvents(const EventTable& table) const {
    CreateFolders(appDir_);
    SaveEventFile(table, EventsPath());
}

void ProgramFiles::MakeFolderFor(const std::string& path) const {
    if (path.starts_with(appDir_)) {
        CreateFolders(appDir_);
    }
}

std::string ProgramFiles::KeepStoredEventsAside() const {
    // An earlier backup is never overwritten.
    std::string backup = EventsPath() + ".bak";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(FsPath(backup), ec); ++n) {
        backup = EventsPath() + "." + std::to_string(n) + ".bak";
    }
    WriteFileAtomically(backup, ReadWholeFile(EventsPath()));
    return backup;
}

} // namespace ternak
