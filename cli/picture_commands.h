#pragma once

#include "cli/commands.h"

namespace ternak::cli {

// The commands that draw and install the wallpaper; none in a build without Qt.
std::span<const Command> PictureCommands();

} // namespace ternak::cli
