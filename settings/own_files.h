#pragma once

#include "settings/program_files.h"

#include <string>

namespace ternak {

// Whether a write to `path` would replace one of the folder's own files (its events, settings,
// lock or sync state), however the path is spelled: through a relative path, a symbolic link or a hard link.
bool IsOwnFile(const ProgramFiles& files, const std::string& path);

} // namespace ternak
