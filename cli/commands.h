#pragma once

#include "cli/session.h"

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ternak::cli {

using Arguments = std::vector<std::string>;

// One command of ternak-cli. The argument count is checked before the folder is loaded; `run`
// writes its output to `out` and raises on failure: Error for what went wrong with the data or
// files, UsageError for arguments that do not fit.
struct Command {
    std::string_view name;
    std::string_view arguments;
    std::string_view summary;
    std::size_t minArguments;
    std::size_t maxArguments;
    // Shared for the commands that only read the folder's files, exclusive for those that may
    // write them.
    LockMode lock;
    void (*run)(Session& session, const Arguments& args, std::ostream& out);
    // For the commands that do not work on the folder's files, which are then not loaded.
    void (*runAlone)(const Arguments& args, std::ostream& out) = nullptr;
};

std::span<const Command> Commands();
// The command of that name, when it takes that many arguments; raises UsageError otherwise.
const Command& CommandFor(std::string_view name, std::size_t argumentCount);

} // namespace ternak::cli
