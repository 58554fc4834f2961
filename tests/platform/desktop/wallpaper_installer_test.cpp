/*
 * Checks how a desktop session is recognised and which wallpaper installer it leads to.
 * Environment variables are read into a DesktopEnvironment, that value selects an installer, and
 * installers can also be fetched by name; the tests take these steps one at a time, so the
 * selection cases need no variables set. Tests that do depend on variables pin them with a scoped
 * guard. The last two tests run Install itself, once with the installer that leaves everything
 * alone and once with the X11 one cut off from its display.
 */
#include "common/errors.h"
#include "common/temp_folder.h"
#include "platform/desktop/test_pictures.h"
#include "platform/desktop/wallpaper_installers.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    // The old value is copied into a string before Set runs, because the pointer from getenv may
    // stop being valid once setenv or unsetenv changes the environment. A variable that was unset
    // leaves old_ empty, and the destructor then unsets it again.
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    ~ScopedVariable() { Set(old_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // An empty string and nullopt differ here: "" leaves the variable present with no text,
    // nullopt takes it out of the environment.
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

    // Only the pointer is kept, so the name has to outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

// One session and the name of the installer expected for it. The braces in the table fill
// environment in order: current desktop, session name, session type, X display, sway socket; what
// is left out takes its default.
struct ChoiceCase {
    std::string what;
    DesktopEnvironment environment;
    std::string installer;
};

// GoogleTest finds this by argument-dependent lookup and shows the label in place of a dump of the
// struct's bytes.
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.what;
}

class ChooseWallpaperInstallerTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseWallpaperInstallerTest, PicksTheInstallerForTheSession) {
    const std::unique_ptr<WallpaperInstaller> installer =
        ChooseWallpaperInstaller(GetParam().environment);
    ASSERT_NE(installer, nullptr);
    EXPECT_EQ(installer->Name(), GetParam().installer);
}

// Several cases pair signals that pull different ways, to fix which one wins. Hyprland has an X
// display through Xwayland, yet its "wayland" type gives "none"; a "tty" session with a display
// gives "x11"; GNOME gives "gnome" under both x11 and wayland.
INSTANTIATE_TEST_SUITE_P(
    Sessions, ChooseWallpaperInstallerTest,
    ::testing::Values(
        ChoiceCase{"window manager on X", {"", "", "x11", true}, "x11"},
        ChoiceCase{"X started by hand, no session type", {"", "", "", true}, "x11"},
        ChoiceCase{"X forwarded into a text session", {"", "", "tty", true}, "x11"},
        ChoiceCase{"desktop without its own installer",
                   {"Enlightenment", "enlightenment", "x11", true},
                   "x11"},
        ChoiceCase{"desktop list with empty parts", {"::X-Cinnamon:", "", "x11", true}, "cinnamon"},
        ChoiceCase{"Wayland with Xwayland", {"Hyprland", "hyprland", "wayland", true}, "none"},
        ChoiceCase{"GNOME", {"GNOME", "gnome", "x11", true}, "gnome"},
        ChoiceCase{"GNOME on Wayland", {"GNOME", "gnome", "wayland", true}, "gnome"},
        ChoiceCase{"Ubuntu's GNOME", {"ubuntu:GNOME", "ubuntu", "x11", true}, "gnome"},
        ChoiceCase{"Unity", {"Unity", "ubuntu", "x11", true}, "gnome"},
        ChoiceCase{"Pantheon", {"Pantheon", "pantheon", "x11", true}, "gnome"},
        ChoiceCase{"Budgie", {"Budgie:GNOME", "budgie-desktop", "x11", true}, "gnome"},
        ChoiceCase{"GNOME by session only", {"", "gnome", "x11", true}, "gnome"},
        ChoiceCase{"Cinnamon", {"X-Cinnamon", "cinnamon", "x11", true}, "cinnamon"},
        ChoiceCase{"Cinnamon by session only", {"", "cinnamon", "x11", true}, "cinnamon"},
        ChoiceCase{"MATE", {"MATE", "mate", "x11", true}, "mate"},
        ChoiceCase{"MATE by session only", {"", "mate", "x11", true}, "mate"},
        ChoiceCase{"Wayland spelt in capitals", {"", "", "Wayland", true}, "none"},
        ChoiceCase{"Wayland without Xwayland", {"river", "river", "wayland", false}, "none"},
        ChoiceCase{"KDE Plasma", {"KDE", "plasma", "wayland", true}, "kde"},
        ChoiceCase{"Xfce", {"XFCE", "xfce", "x11", true}, "xfce"},
        ChoiceCase{"sway by name", {"sway", "sway", "wayland", false}, "sway"},
        ChoiceCase{"sway by its socket alone", {"", "", "", false, true}, "sway"},
        ChoiceCase{"LXQt", {"LXQt", "lxqt", "x11", true}, "lxqt"},
        ChoiceCase{"LXDE by session only", {"", "LXDE", "x11", true}, "lxde"},
        ChoiceCase{"desktop names in other case", {"kde", "", "x11", true}, "kde"},
        ChoiceCase{"X session type but no display", {"", "", "x11", false}, "none"},
        ChoiceCase{"text console", {"", "", "tty", false}, "none"},
        ChoiceCase{"nothing known", {}, "none"}));

TEST(CurrentDesktopEnvironment, ReadsTheSessionVariables) {
    const ScopedVariable desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    const ScopedVariable session("DESKTOP_SESSION", "ubuntu");
    const ScopedVariable type("XDG_SESSION_TYPE", "x11");
    const ScopedVariable display("DISPLAY", ":0");
    const ScopedVariable swaySocket("SWAYSOCK", "/run/user/1000/sway-ipc.sock");

    const DesktopEnvironment environment = CurrentDesktopEnvironment();
    EXPECT_EQ(environment.currentDesktop, "ubuntu:GNOME");
    EXPECT_EQ(environment.desktopSession, "ubuntu");
    EXPECT_EQ(environment.sessionType, "x11");
    EXPECT_TRUE(environment.hasX11Display);
    EXPECT_TRUE(environment.hasSwaySocket);
}

TEST(CurrentDesktopEnvironment, TakesMissingVariablesAsEmpty) {
    const ScopedVariable desktop("XDG_CURRENT_DESKTOP", std::nullopt);
    const ScopedVariable session("DESKTOP_SESSION", std::nullopt);
    const ScopedVariable type("XDG_SESSION_TYPE", std::nullopt);
    const ScopedVariable display("DISPLAY", std::nullopt);
    const ScopedVariable swaySocket("SWAYSOCK", std::nullopt);

    const DesktopEnvironment environment = CurrentDesktopEnvironment();
    EXPECT_EQ(environment.currentDesktop, "");
    EXPECT_EQ(environment.desktopSession, "");
    EXPECT_EQ(environment.sessionType, "");
    EXPECT_FALSE(environment.hasX11Display);
    EXPECT_FALSE(environment.hasSwaySocket);
}

TEST(CurrentDesktopEnvironment, AnEmptyDisplayIsNoDisplay) {
    // Set but empty is a separate case from unset: getenv returns a non-null pointer here, so a
    // null check alone would report a display.
    const ScopedVariable display("DISPLAY", "");
    EXPECT_FALSE(CurrentDesktopEnvironment().hasX11Display);
}

TEST(WallpaperInstallerNames, NameTheInstallersThatCarryThem) {
    const std::vector<std::string_view> names = WallpaperInstallerNames();
    // Vectors are compared, so the order of the names counts as well as the set; a new name has to
    // be added here too.
    EXPECT_EQ(names, (std::vector<std::string_view>{"gnome", "cinnamon", "mate", "kde", "xfce",
                                                    "sway", "lxqt", "lxde", "x11", "none"}));
    for (std::string_view name : names) {
        const std::unique_ptr<WallpaperInstaller> installer = WallpaperInstallerNamed(name);
        ASSERT_NE(installer, nullptr) << name;
        EXPECT_EQ(installer->Name(), name);
    }
}

TEST(WallpaperInstallerNamed, KnowsNoOtherName) {
    // Lookup is exact: no case folding, no trimming, and an unknown name yields null instead of an
    // exception. "windows" is among the unknown names here.
    for (std::string_view name : {"", "X11", "x11 ", "GNOME", "windows"}) {
        EXPECT_EQ(WallpaperInstallerNamed(name), nullptr) << name;
    }
}

TEST(NoneWallpaperInstaller, LeavesThePictureAsItIs) {
    const testing::TempFolder folder;
    const std::string path = folder.Write("wallpaper.bmp", "BM picture bytes");
    const std::unique_ptr<WallpaperInstaller> installer = WallpaperInstallerNamed("none");
    ASSERT_NE(installer, nullptr);

    EXPECT_NO_THROW(installer->Install(path));
    // No file exists at this path, so an installer that insisted on reading the picture would be
    // caught here.
    EXPECT_NO_THROW(installer->Install(folder.Path("missing.bmp")));
    EXPECT_EQ(folder.Read("wallpaper.bmp"), "BM picture bytes");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"wallpaper.bmp"}));
}

TEST(WallpaperInstallerWithoutDisplay, X11SaysThatThereIsNoDisplay) {
    const testing::TempFolder folder;
    const std::string path = folder.Path("wallpaper.bmp");
    // A valid picture is needed so that the error caught below comes from the display and not from
    // the file.
    ASSERT_TRUE(testing::SaveAsBmp(testing::Pattern(4, 4, 0), path));
    const ScopedVariable display("DISPLAY", std::nullopt);

    try {
        WallpaperInstallerNamed("x11")->Install(path);
        FAIL() << "installed without a display";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Cannot open the X display");
    }
}

} // namespace
} // namespace ternak::platform
