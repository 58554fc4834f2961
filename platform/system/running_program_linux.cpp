/*
 * Searches /proc for a process by owner, name and one argument. Each numeric folder is tested in
 * that order, cheapest first, and the command line is read only once the name matches. The first
 * process that passes ends the search, so with several matches the folder order decides whose
 * arguments are returned.
 */
#include "platform/system/running_program.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace ternak::platform {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text, so a process that has just ended fails the
// later comparisons instead of raising.
std::string FileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The NUL-ended words of a command line, its first, the program, left out.
std::vector<std::string> Arguments(const std::string& commandLine) {
    std::vector<std::string> words;
    std::string_view rest = commandLine;
    while (!rest.empty()) {
        // A last word without its null makes find return npos, which min turns into the remaining
        // length. Empty arguments are kept: "a\0\0b\0" gives "a", "" and "b".
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        words.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if (!words.empty()) {
        words.erase(words.begin());
    }
    return words;
}

} // namespace

// A process may end while it is read; what cannot be read is taken for one that is not there.
std::optional<std::vector<std::string>> UserProgramArguments(std::string_view name,
                                                             std::string_view argument) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        struct stat status {};
        if (stat(entry.path().c_str(), &status) != 0 || status.st_uid != getuid()) {
            continue;
        }
        // The kernel keeps at most 15 bytes of a program's name here, so a longer `name` must be
        // passed already cut. The file's closing newline is dropped before comparing.
        std::string comm = FileText(entry.path() / "comm");
        if (!comm.empty() && comm.back() == '\n') {
            comm.pop_back();
        }
        if (comm != name) {
            continue;
        }
        std::vector<std::string> arguments = Arguments(FileText(entry.path() / "cmdline"));
        // The argument must equal a whole word; a word that merely contains it does not count.
        if (std::ranges::find(arguments, argument) != arguments.end()) {
            return arguments;
        }
    }
    return std::nullopt;
}

bool UserRunsProgram(std::string_view name, std::string_view argument) {
    return UserProgramArguments(name, argument).has_value();
}

} // namespace ternak::platform
