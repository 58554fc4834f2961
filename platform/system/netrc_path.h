#pragma once

#include <string>

namespace ternak::platform {

// Where the user keeps logins for servers in the format of ftp's .netrc: ~/.netrc, on Windows
// %USERPROFILE%\_netrc as curl reads it. Empty when there is no home folder.
std::string UserNetrcPath();

} // namespace ternak::platform
