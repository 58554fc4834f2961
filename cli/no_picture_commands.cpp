/*
 * Supplies an empty span, so no picture commands are contributed here.
 */
#include "cli/picture_commands.h"

namespace ternak::cli {

std::span<const Command> PictureCommands() {
    return {};
}

} // namespace ternak::cli
