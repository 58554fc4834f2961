#pragma once

#include <string>

namespace ternak::platform {

// What the rule for the program's folder asks of the system it runs on.

// Whether `programFolder` is the folder the program was installed into.
bool IsInstallFolder(const std::string& programFolder);

// Whether a new file can be made in the folder; the empty text is the working folder.
bool FolderWritable(const std::string& folder);

// The user's own folder for the program's files, with its final separator.
std::string UserFilesFolder();

} // namespace ternak::platform
