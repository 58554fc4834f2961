/*
 * Finds the settings file of a pcmanfm-qt and the wallpaper mode in it without opening the file:
 * arguments give the profile, the profile gives the path, and the caller passes in the text.
 */
#include "platform/desktop/pcmanfm_qt_settings.h"

#include "common/trimmed.h"
#include "platform/system/config_home.h"

#include <sstream>
#include <string_view>

namespace ternak::platform {

// The forms of the option that Qt's parser takes, but "-pNAME", which Qt's own options such as
// "-platform" would be mistaken for.
std::string PcmanfmQtProfile(const std::vector<std::string>& arguments) {
    std::string profile = "default";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const bool followed = i + 1 < arguments.size();
        // A last word "-p" has no value and is ignored. Otherwise the next word is taken whatever
        // it looks like, and a later option replaces an earlier one.
        if ((word == "--profile" || word == "-p") && followed) {
            profile = arguments[++i];
        } else if (word.starts_with("--profile=")) {
            profile = word.substr(std::string_view("--profile=").size());
        }
    }
    return profile;
}

std::string PcmanfmQtSettingsPath(const std::string& profile) {
    return UserConfigHome() + "/pcmanfm-qt/" + profile + "/settings.conf";
}

std::string StoredWallpaperMode(const std::string& settingsText) {
    std::istringstream lines(settingsText);
    bool inDesktop = false;
    for (std::string line; std::getline(lines, line);) {
        const std::string_view text = Trimmed(line);
        if (text.starts_with('[')) {
            // Any other heading ends the group, so its WallpaperMode does not count.
            inDesktop = text == "[Desktop]";
            continue;
        }
        const std::size_t equals = text.find('=');
        if (inDesktop && equals != std::string_view::npos &&
            Trimmed(text.substr(0, equals)) == "WallpaperMode") {
            // The first match wins; "WallpaperMode=" gives an empty string, not "none".
            return std::string(Trimmed(text.substr(equals + 1)));
        }
    }
    return "none";
}

} // namespace ternak::platform
