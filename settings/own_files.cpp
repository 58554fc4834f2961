#include "settings/own_files.h"

#include "common/files.h"

#include <filesystem>

namespace ternak {

bool IsOwnFile(const ProgramFiles& files, const std::string& path) {
    namespace fs = std::filesystem;
    // The file a write replaces: a link's target, even one that does not exist yet.
    const fs::path written = ReplacedPath(path);
    std::error_code ec;
    const fs::path writtenSpelled = fs::weakly_canonical(written, ec);
    for (const std::string& own :
         {files.EventsPath(), files.SettingsPath(), files.LockPath(), files.SyncStatePath()}) {
        const fs::path ownPath = FsPath(own);
        std::error_code sameEc;
        std::error_code ownEc;
        // The same device and inode where both exist; the same place where either does not.
        if (fs::equivalent(written, ownPath, sameEc) ||
            (!ec && fs::weakly_canonical(ownPath, ownEc) == writtenSpelled && !ownEc)) {
            return true;
        }
    }
    return false;
}

} // namespace ternak
