/*
 * Picks the wallpaper installer for a session from one table that pairs an installer's name with
 * the desktop names it serves and a function that builds it. The automatic choice tries the
 * desktops the session states, then sway's socket, then X11, and ends at "none", so it always
 * yields an installer. Lookup by name uses the same table but gives null for an unknown name. The
 * environment is read separately into a plain struct, so the choice depends on its argument alone.
 */
#include "platform/desktop/wallpaper_installers.h"

#include "platform/desktop/command_wallpaper_installers.h"
#include "platform/desktop/gsettings_wallpaper_installer.h"
#include "platform/desktop/kde_wallpaper_installer.h"
#include "platform/desktop/none_wallpaper_installer.h"
#include "platform/desktop/x11_wallpaper_installer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

namespace ternak::platform {
namespace {

struct InstallerEntry {
    std::string_view name;
    // The desktop names (as XDG_CURRENT_DESKTOP or DESKTOP_SESSION give them) this installer
    // serves; empty for installers that serve no desktop program.
    std::span<const std::string_view> desktops;
    // A function pointer, so listing an installer builds nothing; only the chosen entry's is
    // called.
    std::unique_ptr<WallpaperInstaller> (*make)();
};

template <typename Installer>
std::unique_ptr<WallpaperInstaller> Make() {
    return std::make_unique<Installer>();
}

constexpr std::array<std::string_view, 4> kGnome{"GNOME", "Unity", "Pantheon", "Budgie"};
// DESKTOP_SESSION says "cinnamon" where XDG_CURRENT_DESKTOP says "X-Cinnamon".
constexpr std::array<std::string_view, 2> kCinnamon{"X-Cinnamon", "Cinnamon"};
constexpr std::array<std::string_view, 1> kMate{"MATE"};
constexpr std::array<std::string_view, 1> kKde{"KDE"};
constexpr std::array<std::string_view, 1> kXfce{"XFCE"};
constexpr std::array<std::string_view, 1> kSway{"sway"};
constexpr std::array<std::string_view, 1> kLxqt{"LXQt"};
constexpr std::array<std::string_view, 1> kLxde{"LXDE"};

// Every installer; one for a desktop program joins with the names of the desktops it serves.
const std::array kInstallers{
    InstallerEntry{"gnome", kGnome, MakeGnomeWallpaperInstaller},
    InstallerEntry{"cinnamon", kCinnamon, MakeCinnamonWallpaperInstaller},
    InstallerEntry{"mate", kMate, MakeMateWallpaperInstaller},
    InstallerEntry{"kde", kKde, Make<KdeWallpaperInstaller>},
    InstallerEntry{"xfce", kXfce, Make<XfceWallpaperInstaller>},
    InstallerEntry{"sway", kSway, Make<SwayWallpaperInstaller>},
    InstallerEntry{"lxqt", kLxqt, Make<LxqtWallpaperInstaller>},
    InstallerEntry{"lxde", kLxde, Make<LxdeWallpaperInstaller>},
    InstallerEntry{"x11", {}, Make<X11WallpaperInstaller>},
    InstallerEntry{"none", {}, Make<NoneWallpaperInstaller>},
};

// Folds ASCII letters only, whatever the locale. Lengths must agree too: "kde" matches "KDE",
// "kde-plasma" does not.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

// The first entry in table order wins. Entries without desktops can't be found here, and an empty
// name gives null because no listed name is empty.
const InstallerEntry* EntryForDesktop(std::string_view desktop) {
    for (const InstallerEntry& entry : kInstallers) {
        for (std::string_view name : entry.desktops) {
            if (SameIgnoringCase(name, desktop)) {
                return &entry;
            }
        }
    }
    return nullptr;
}

// Unlike desktop names, installer names must match in case: "kde" is found, "KDE" is not.
const InstallerEntry* EntryNamed(std::string_view name) {
    const auto found = std::ranges::find(kInstallers, name, &InstallerEntry::name);
    return found == kInstallers.end() ? nullptr : &*found;
}

// An unset variable and an empty one both come back as an empty string, so callers can't tell them
// apart.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

DesktopEnvironment CurrentDesktopEnvironment() {
    return {Variable("XDG_CURRENT_DESKTOP"), Variable("DESKTOP_SESSION"),
            Variable("XDG_SESSION_TYPE"), !Variable("DISPLAY").empty(),
            !Variable("SWAYSOCK").empty()};
}

std::unique_ptr<WallpaperInstaller>
ChooseWallpaperInstaller(const DesktopEnvironment& environment) {
    // XDG_CURRENT_DESKTOP is a ":"-separated list, the most specific name first.
    std::string_view desktops = environment.currentDesktop;
    while (!desktops.empty()) {
        // With "ubuntu:GNOME" the colon is at 6: "ubuntu" matches nothing, 7 characters are
        // dropped and "GNOME" is tried next. Without a colon, find gives npos and min turns it
        // into the whole length.
        const std::size_t colon = std::min(desktops.find(':'), desktops.size());
        if (const InstallerEntry* entry = EntryForDesktop(desktops.substr(0, colon))) {
            return entry->make();
        }
        // After the last name colon + 1 would pass the end, which remove_prefix does not allow;
        // the clamp leaves an empty view and ends the loop.
        desktops.remove_prefix(std::min(colon + 1, desktops.size()));
    }
    // Compared as one whole name, not split at colons.
    if (const InstallerEntry* entry = EntryForDesktop(environment.desktopSession)) {
        return entry->make();
    }
    // sway started without a session manager names no desktop, only its socket.
    if (environment.hasSwaySocket) {
        // Used without a null check, so "sway", "x11" and "none" must stay in the table under
        // these exact names.
        return EntryNamed("sway")->make();
    }
    // Under Wayland the X root window (of Xwayland) is not what the user sees.
    const bool x11 =
        environment.hasX11Display && !SameIgnoringCase(environment.sessionType, "wayland");
    // An empty session type counts as X11 as long as DISPLAY is set.
    return EntryNamed(x11 ? "x11" : "none")->make();
}

std::unique_ptr<WallpaperInstaller> WallpaperInstallerNamed(std::string_view name) {
    const InstallerEntry* entry = EntryNamed(name);
    return entry != nullptr ? entry->make() : nullptr;
}

std::vector<std::string_view> WallpaperInstallerNames() {
    std::vector<std::string_view> names;
    for (const InstallerEntry& entry : kInstallers) {
        names.push_back(entry.name);
    }
    return names;
}

} // namespace ternak::platform
