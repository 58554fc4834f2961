/*
 * Turns start at login on and off through one desktop entry in the user's autostart folder. The
 * file's presence is the whole state: enabling writes it, disabling removes it, and the query only
 * looks for it. All three take the path from AutostartEntryPath, so they agree while the
 * environment stays the same.
 */
#include "common/errors.h"
#include "common/files.h"
#include "platform/autostart.h"

#include <cstdlib>
#include <filesystem>

namespace ternak::platform {
namespace {

std::string ConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config";
}

// The Exec key takes its arguments quoted, with backslash, quote, dollar and backquote escaped.
std::string QuotedForExec(const std::string& program) {
    // For example, /opt/a$b becomes "/opt/a\$b", with the quotes as part of the result.
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

std::string AutostartEntryPath() {
    return ConfigFolder() + "/autostart/ternak.desktop";
}

bool AutostartEnabled() {
    return IsRegularFile(AutostartEntryPath());
}

void EnableAutostart(const std::string& program) {
    const std::filesystem::path entry = FsPath(AutostartEntryPath());
    // A folder that already exists sets no error, so only a real failure to make it throws.
    std::error_code ec;
    std::filesystem::create_directories(entry.parent_path(), ec);
    if (ec) {
        throw FileError("Could not create directory " + Quoted(entry.parent_path().string()));
    }
    WriteFileAtomically(AutostartEntryPath(), "[Desktop Entry]\n"
                                              "Type=Application\n"
                                              "Name=ternak\n"
                                              "Comment=Напоминания на обоях\n"
                                              "Exec=" +
                                                  QuotedForExec(program) +
                                                  "\n"
                                                  "Icon=ternak\n"
                                                  "X-GNOME-Autostart-enabled=true\n");
}

void DisableAutostart() {
    std::error_code ec;
    // Removing a missing file sets no error, so disabling twice succeeds.
    std::filesystem::remove(FsPath(AutostartEntryPath()), ec);
    if (ec) {
        throw FileError("Unable to remove file " + Quoted(AutostartEntryPath()));
    }
}

} // namespace ternak::platform
