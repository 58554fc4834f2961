#pragma once

#include <string>

namespace ternak::platform {

// The user's configuration folder, without a final separator: $XDG_CONFIG_HOME when it is an
// absolute path, else .config in the home folder. The home folder is $HOME, or the user's entry
// in the password database when HOME is unset or empty.
std::string UserConfigHome();

// The home folder: $HOME, else the user's entry in the password database; empty without either.
std::string UserHomeFolder();

} // namespace ternak::platform
