// ternak-cli: the event table and settings from the command line, over the same files and
// rules as the window.

#include "cli/commands.h"
#include "cli/invocation.h"
#include "common/errors.h"
#include "common/version.h"
#include "platform/desktop/wallpaper_installers.h"
#include "platform/system/app_dir.h"
#include "platform/system/command_line.h"
#include "platform/system/locale_date_format.h"
#include "platform/system/today.h"

#include <iostream>
#include <sstream>

namespace {

using namespace ternak;

constexpr int Failed = 1;
constexpr int Misused = 2;

void PrintUsage(std::ostream& out) {
    out << "usage: ternak-cli [--dir DIR] [--today YYYY-MM-DD] [--date-format PATTERN]"
           " [--date-separator C] COMMAND [ARGS]\n       ternak-cli --help | --version\n\n"
           "commands:\n";
    for (const cli::Command& command : cli::Commands()) {
        std::string call(command.name);
        if (!command.arguments.empty()) {
            call += ' ';
            call += command.arguments;
        }
        out << "  " << call << std::string(call.size() < 28 ? 28 - call.size() : 1, ' ')
            << command.summary << '\n';
    }
    out << "\nbackends of update --backend NAME (without it, the one of the running desktop):\n ";
    for (const std::string_view name : platform::WallpaperInstallerNames()) {
        out << ' ' << name;
    }
    // Scripts take a picture written but not installed for a success: it is one, for the
    // picture is there, and the next update tries the desktop again.
    out << "\n\nexit status:\n"
           "  0  success; also when update wrote the picture but could not install it, which it\n"
           "     tells on standard error as \"wallpaper not installed (NAME): REASON\"\n"
           "  1  the command failed; its message alone on standard error\n"
           "  2  a command line that does not fit the usage\n";
}

// The folder with its separator: the one asked for, else the program's own.
std::string FolderOf(const cli::Invocation& invocation) {
    if (!invocation.folder) {
        return platform::AppDir();
    }
    std::string folder = *invocation.folder;
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

void RunCommand(const cli::Invocation& invocation, std::ostream& out) {
    const cli::Command& command = cli::CommandFor(invocation.command, invocation.arguments.size());
    if (command.runAlone != nullptr) {
        command.runAlone(invocation.arguments, out);
        return;
    }
    const DateContext dates{invocation.today.value_or(platform::Today()),
                            cli::ChosenDateFormat(invocation, platform::LocaleDateFormat())};
    // A folder given by hand is used as it stands, with the picture in the working folder.
    const std::string defaultOutputPath =
        invocation.folder ? platform::WorkingFolderOutputPath() : platform::DefaultOutputPath();
    cli::Session session(FolderOf(invocation), command.lock, dates, defaultOutputPath);
    command.run(session, invocation.arguments, out);
}

// Writes the held-back output; an output that cannot take it (a full disk) fails the command.
bool WriteOutput(const std::string& text) {
    std::cout << text << std::flush;
    if (!std::cout) {
        std::cerr << "Unable to write to standard output\n";
        return false;
    }
    return true;
}

int Run(const std::vector<std::string>& args) {
    // Output is held back until the command has succeeded: a failed command prints nothing.
    std::ostringstream out;
    try {
        const cli::Invocation invocation = cli::ParseInvocation(args);
        if (invocation.help) {
            PrintUsage(out);
        } else if (invocation.version) {
            out << "ternak-cli " << ProgramVersion << '\n';
        } else {
            RunCommand(invocation, out);
        }
    } catch (const cli::UsageError& error) {
        std::cerr << "ternak-cli: " << error.what() << '\n';
        PrintUsage(std::cerr);
        return Misused;
    } catch (const std::exception& error) {
        // Running out of memory too ends with a message and the status, not with an abort.
        std::cerr << FailureMessage(error) << '\n';
        return Failed;
    }
    return WriteOutput(out.str()) ? 0 : Failed;
}

} // namespace

int main(int argc, char* argv[]) {
    return Run(platform::CommandLineArguments(argc, argv));
}
