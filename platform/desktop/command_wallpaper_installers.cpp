#include "platform/desktop/command_wallpaper_installers.h"

#include "common/errors.h"
#include "common/files.h"
#include "platform/desktop/alternating_copy.h"
#include "platform/desktop/desktop_command.h"
#include "platform/desktop/pcmanfm_qt_settings.h"
#include "platform/desktop/sway_command_word.h"
#include "platform/system/running_program.h"

#include <optional>
#include <sstream>
#include <vector>

namespace ternak::platform {

std::string_view XfceWallpaperInstaller::Name() const {
    return "xfce";
}

// xfdesktop (4.20) misses a picture rewritten in place, so it gets the alternating copy.
void XfceWallpaperInstaller::Install(const std::string& picturePath) {
    const std::string picture = AlternatingCopy(picturePath);
    const std::string channel = "xfce4-desktop";
    std::istringstream properties(RunDesktopCommand("xfconf-query", {"-c", channel, "-l"}));
    const std::string prefix = "/backdrop/";
    const std::string image = "last-image";
    bool found = false;
    for (std::string property; std::getline(properties, property);) {
        if (!property.starts_with(prefix) || !property.ends_with("/" + image)) {
            continue;
        }
        // The style first, so that the new picture never shows in the old style; 2 tiles.
        const std::string style =
            property.substr(0, property.size() - image.size()) + "image-style";
        RunDesktopCommand("xfconf-query",
                          {"-c", channel, "-p", style, "-n", "-t", "int", "-s", "2"});
        RunDesktopCommand("xfconf-query", {"-c", channel, "-p", property, "-s", picture});
        found = true;
    }
    if (!found) {
        throw Error(MessageId::XfconfWithoutBackdrop, {channel});
    }
}

std::string_view SwayWallpaperInstaller::Name() const {
    return "sway";
}

// sway restarts its background program only when an output's settings change, so it gets the
// alternating copy.
void SwayWallpaperInstaller::Install(const std::string& picturePath) {
    const std::string picture = SwayCommandWord(AlternatingCopy(picturePath));
    RunDesktopCommand("swaymsg", {"output", "*", "bg", picture, "tile"});
}

std::string_view LxqtWallpaperInstaller::Name() const {
    return "lxqt";
}

// pcmanfm-qt does nothing when the path and the mode are the ones it shows, so it gets the
// alternating copy. Without its desktop running, "pcmanfm-qt --set-wallpaper" does nothing and
// succeeds, so the desktop is looked for first.
void LxqtWallpaperInstaller::Install(const std::string& picturePath) {
    const std::optional<std::vector<std::string>> desktop =
        UserProgramArguments("pcmanfm-qt", "--desktop");
    if (!desktop) {
        throw Error(MessageId::NoPcmanfmDesktop, {"pcmanfm-qt"});
    }
    RunDesktopCommand("pcmanfm-qt",
                      {"--set-wallpaper=" + AlternatingCopy(picturePath), "--wallpaper-mode=tile"});
    // pcmanfm-qt (1.2) shows the picture tiled at once, but saves with it the mode it read at
    // its start, and keeps saving that one until it is set in its desktop preferences: after
    // the next login the picture would show in that mode, or not at all for "none". Its
    // settings are saved before the command returns.
    const std::string settings = PcmanfmQtSettingsPath(PcmanfmQtProfile(*desktop));
    std::string text;
    try {
        text = ReadWholeFile(settings);
    } catch (const FileError&) {
        // Read as pcmanfm-qt reads a missing file: no mode.
    }
    const std::string mode = StoredWallpaperMode(text);
    if (mode != "tile") {
        throw Error(MessageId::PcmanfmQtKeepsMode, {mode, settings});
    }
}

std::string_view LxdeWallpaperInstaller::Name() const {
    return "lxde";
}

// pcmanfm, like its Qt sibling, may keep a picture it already shows, so it gets the alternating
// copy. Without its desktop running, "pcmanfm --set-wallpaper" stays on as a file manager until
// the wait for it runs out, so the desktop is looked for first.
void LxdeWallpaperInstaller::Install(const std::string& picturePath) {
    if (!UserRunsProgram("pcmanfm", "--desktop")) {
        throw Error(MessageId::NoPcmanfmDesktop, {"pcmanfm"});
    }
    RunDesktopCommand("pcmanfm",
                      {"--set-wallpaper", AlternatingCopy(picturePath), "--wallpaper-mode=tile"});
}

} // namespace ternak::platform
