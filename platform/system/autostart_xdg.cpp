#include "common/errors.h"
#include "common/files.h"
#include "platform/system/autostart.h"
#include "platform/system/config_home.h"

#include <filesystem>

namespace ternak::platform {
namespace {

// The program's path as one argument of the Exec value: quoted, with ", `, $ and \ escaped, and %
// doubled, as the field codes want.
std::string QuotedArgument(const std::string& program) {
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        } else if (c == '%') {
            quoted += '%';
        }
        quoted += c;
    }
    return quoted + '"';
}

// The Exec value that runs `program`. It is a string whose own escapes are undone before the
// quoting: every \ is doubled once more and control characters take their escapes. GLib looks
// for the program by the path as written, before it turns %% back into %, so a path holding a %
// is started through env.
std::string ExecValue(const std::string& program) {
    const std::string command =
        (program.find('%') != std::string::npos ? "env " : "") + QuotedArgument(program);
    std::string value;
    for (char c : command) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        default:
            value += c;
        }
    }
    return value;
}

} // namespace

std::string AutostartEntryPath() {
    return UserConfigHome() + "/autostart/ternak.desktop";
}

bool AutostartEnabled() {
    return IsRegularFile(AutostartEntryPath());
}

void EnableAutostart(const std::string& program) {
    CreateFolders(UserConfigHome() + "/autostart");
    WriteFileAtomically(AutostartEntryPath(), "[Desktop Entry]\n"
                                              "Type=Application\n"
                                              "Name=ternak\n"
                                              "Comment=Напоминания на обоях\n"
                                              "Exec=" +
                                                  ExecValue(program) +
                                                  "\n"
                                                  "Icon=ternak\n"
                                                  "X-GNOME-Autostart-enabled=true\n");
}

void DisableAutostart() {
    std::error_code ec;
    std::filesystem::remove(FsPath(AutostartEntryPath()), ec);
    if (ec) {
        throw FileError(MessageId::CannotRemoveFile, {AutostartEntryPath()});
    }
}

} // namespace ternak::platform
