#include "common/errors.h"
#include "common/files.h"
#include "common/temp_folder.h"
#include "platform/desktop/alternating_copy.h"
#include "platform/desktop/sway_command_word.h"
#include "platform/desktop/wallpaper_installers.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::vector<std::string>>;

// Everything a shell, a command parser or a script would take for more than text.
const std::string kNastyName = "a b \"q\" 'q' $(touch pwned) `touch pwned` back\\slash\n"
                               "line; $HOME *.bmp Кириллица";

// All of that but the line break, which sway cannot be given.
const std::string kNastyOneLineName = "a b \"q\" 'q' $(touch pwned) `touch pwned` back\\slash "
                                      "line; $HOME *.bmp, Кириллица";

// Runs a test in a fresh folder holding a folder of the given name, with PATH set to a folder of
// stand-in programs that record their arguments, so that the test sees what reached them. It runs
// there too, so that a path read as a command leaves a file "pwned" behind.
class StandInCommands {
public:
    // The old PATH and working folder are taken in the initializer list, before the body replaces
    // them. The new PATH holds the bin folder alone, so a program that was not added there is not
    // found even when the machine has it.
    explicit StandInCommands(std::string name = kNastyName)
        : name_(std::move(name)), oldPath_(std::getenv("PATH")), oldFolder_(fs::current_path()) {
        fs::create_directory(folder_.Path("bin"));
        fs::create_directory(folder_.Path("config"));
        fs::create_directory(folder_.Path(name_));
        setenv("PATH", folder_.Path("bin").c_str(), 1);
        // An unset variable leaves oldConfig_ without a value, so the destructor can tell it from
        // one set to an empty text and unsets it again.
        if (const char* config = std::getenv("XDG_CONFIG_HOME")) {
            oldConfig_ = config;
        }
        setenv("XDG_CONFIG_HOME", folder_.Path("config").c_str(), 1);
        fs::current_path(folder_.Path(""));
    }
    ~StandInCommands() {
        // The desktop's script waits for input that does not come, so it has to be killed. The
        // wait afterwards reaps it before its QProcess is destroyed.
        if (desktop_) {
            desktop_->kill();
            desktop_->waitForFinished();
        }
        setenv("PATH", oldPath_.c_str(), 1);
        if (oldConfig_) {
            setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        // The working folder moves back before folder_, a member, is destroyed after this body.
        fs::current_path(oldFolder_);
    }
    StandInCommands(const StandInCommands&) = delete;
    StandInCommands& operator=(const StandInCommands&) = delete;

    // A program that records its arguments, each ended by a NUL and every call by one more,
    // writes `output` and exits with `status`.
    void Add(const std::string& program, int status = 0, const std::string& output = "") const {
        // PATH has no system folders while this runs, so the script keeps to bash built-ins and
        // names its interpreter by full path. The output is pasted into a quoted printf format: a
        // backslash and n in it come out as a line break, and it must hold no single quote or
        // percent sign. The line on standard error is what the failure test expects to find in the
        // message.
        const std::string path =
            folder_.Write("bin/" + program, "#!/bin/bash\n"
                                            "printf '%s\\0' \"$@\" >>\"$0.calls\"\n"
                                            "printf '\\0' >>\"$0.calls\"\n"
                                            "printf '" +
                                                output +
                                                "'\n"
                                                "echo 'it went wrong' >&2\n"
                                                "exit " +
                                                std::to_string(status) + "\n");
        fs::permissions(path, fs::perms::owner_all);
    }

    // Reads the record back byte by byte: a NUL after some text ends an argument, and a NUL with
    // nothing before it ends the call. The bytes "-c", NUL, "-l", NUL, NUL thus give one call of
    // two arguments. An empty argument would be taken for the end of a call, so this suits calls
    // whose arguments all hold text.
    Calls CallsOf(const std::string& program) const {
        Calls calls;
        std::vector<std::string> call;
        std::string argument;
        for (char c : folder_.Read("bin/" + program + ".calls")) {
            if (c != '\0') {
                argument += c;
            } else if (!argument.empty()) {
                call.push_back(std::exchange(argument, {}));
            } else {
                calls.push_back(std::exchange(call, {}));
            }
        }
        return calls;
    }

    // A file under the configuration folder the desktops see, and one written there.
    std::string ConfigPath(const std::string& name) const { return folder_.Path("config/" + name); }
    // The name may hold folders, as in "pcmanfm-qt/default/settings.conf", so these are created
    // first.
    void Configure(const std::string& name, const std::string& bytes) const {
        fs::create_directories(fs::path(ConfigPath(name)).parent_path());
        folder_.Write("config/" + name, bytes);
    }

    // A second call overwrites the same file, which is how the tests play the next hour's picture
    // under an unchanged path.
    std::string Picture(const std::string& bytes) const {
        return folder_.Write(name_ + "/wallpaper.bmp", bytes);
    }
    // The path the installers are expected to use for slot 'a' or 'b': the picture's folder, a
    // dot, its name without the extension, the slot's mark and the extension. For slot 'a' the
    // name is ".wallpaper.wallpaper-a.bmp".
    std::string Copy(char slot) const {
        return folder_.Path(name_ + "/.wallpaper.wallpaper-" + slot + ".bmp");
    }
    bool Pwned() const { return fs::exists(folder_.Path("pwned")); }

    // Starts a process that plays a desktop program running until the test ends: a script of
    // that name, off the PATH, given `arguments`.
    void RunDesktop(const std::string& program, const std::vector<std::string>& arguments) {
        fs::create_directories(folder_.Path("desktop"));
        // The script blocks on reading its standard input, a pipe that QProcess holds open, and so
        // stays alive until the destructor kills it.
        const std::string path = folder_.Write("desktop/" + program, "#!/bin/bash\nread -r _\n");
        fs::permissions(path, fs::perms::owner_all);
        QStringList qtArguments;
        for (const std::string& argument : arguments) {
            qtArguments.append(QString::fromStdString(argument));
        }
        desktop_ = std::make_unique<QProcess>();
        desktop_->start(QString::fromStdString(path), qtArguments);
        // A failed assertion here leaves this helper only; the calling test is marked as failed
        // but goes on.
        ASSERT_TRUE(desktop_->waitForStarted());
    }

private:
    testing::TempFolder folder_;
    std::unique_ptr<QProcess> desktop_;
    std::string name_;
    std::string oldPath_;
    std::optional<std::string> oldConfig_;
    fs::path oldFolder_;
};

const std::string kBackdrops = "/backdrop/screen0/monitorHDMI-1/workspace0/color-style\\n"
                               "/backdrop/screen0/monitorHDMI-1/workspace0/image-style\\n"
                               "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\\n"
                               "/backdrop/screen0/monitoreDP-1/workspace1/last-image\\n"
                               "/backdrop/single-workspace-mode\\n"
                               "/desktop-icons/last-image\\n";

// One command-driven installer with the program it runs and the state of the desktop it needs. The
// expected calls are a function of the picture's path, because that path is not known before the
// test has its folder.
struct CommandCase {
    std::string installer;
    std::string program;
    std::string listing; // what the program writes
    std::string folder;  // the name of the picture's folder
    std::function<Calls(const std::string& picture)> calls;
    // The argument of the desktop program that must be running, if the installer looks for one.
    std::string desktopArgument = "";
    // What the desktop keeps in its configuration folder: a file's name there and its text.
    std::pair<std::string, std::string> kept = {};
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.installer;
}

// The calls one installation makes for the listing in kBackdrops: the listing itself, then the
// style and the image for each of the two backdrops, five in all. The second monitor lists no
// image-style, so the style call carries -n and a type, with which xfconf-query creates a property
// that does not exist yet.
Calls XfceCalls(const std::string& picture) {
    const std::string monitor0 = "/backdrop/screen0/monitorHDMI-1/workspace0/";
    const std::string monitor1 = "/backdrop/screen0/monitoreDP-1/workspace1/";
    const auto style = [](const std::string& prefix) {
        return std::vector<std::string>{
            "-c", "xfce4-desktop", "-p", prefix + "image-style", "-n", "-t", "int", "-s", "2"};
    };
    const auto image = [&](const std::string& prefix) {
        return std::vector<std::string>{"-c", "xfce4-desktop", "-p", prefix + "last-image",
                                        "-s", picture};
    };
    return {{"-c", "xfce4-desktop", "-l"},
            style(monitor0),
            image(monitor0),
            style(monitor1),
            image(monitor1)};
}

// What pcmanfm-qt saves when it was started tiled.
const std::pair<std::string, std::string> kTiledPcmanfmQt{
    "pcmanfm-qt/default/settings.conf",
    "[Desktop]\nWallpaper=/old.bmp\nWallpaperMode=tile\nWallpaperRandomize=false\n"};

// sway gets the name without a line break, since its installer refuses control characters. The two
// pcmanfm installers need a process started with --desktop, and the LXQt one also a saved mode of
// "tile", or it would raise an error after its call.
const CommandCase kCommandCases[] = {
    {"xfce", "xfconf-query", kBackdrops, kNastyName, XfceCalls},
    {"sway", "swaymsg", "", kNastyOneLineName,
     [](const std::string& picture) -> Calls {
         // The expected word comes from SwayCommandWord itself, so this case shows that the word
         // is used unchanged; the quoting has its own test below.
         return {{"output", "*", "bg", SwayCommandWord(picture), "tile"}};
     }},
    {"lxqt", "pcmanfm-qt", "", kNastyName,
     [](const std::string& picture) -> Calls {
         return {{"--set-wallpaper=" + picture, "--wallpaper-mode=tile"}};
     },
     "--desktop", kTiledPcmanfmQt},
    {"lxde", "pcmanfm", "", kNastyName,
     [](const std::string& picture) -> Calls {
         return {{"--set-wallpaper", picture, "--wallpaper-mode=tile"}};
     },
     "--desktop"},
};

class CommandInstallerTest : public ::testing::TestWithParam<CommandCase> {
protected:
    // Sets up what the case asks for and nothing more: an empty argument means the installer looks
    // for no process, and an empty file name that no settings are kept. It has to run before
    // Install, which looks for both.
    static void RunTheDesktop(StandInCommands& commands) {
        if (!GetParam().desktopArgument.empty()) {
            commands.RunDesktop(GetParam().program, {GetParam().desktopArgument});
        }
        if (!GetParam().kept.first.empty()) {
            commands.Configure(GetParam().kept.first, GetParam().kept.second);
        }
    }
};

// Installs twice from one picture path whose contents change in between. The first call must use
// slot 'a' and the second slot 'b', so the desktop is given a path that differs from the one
// before. The name full of shell syntax must arrive as plain text, with no file "pwned" left
// behind.
TEST_P(CommandInstallerTest, HandsTheDesktopAFreshCopyVerbatim) {
    StandInCommands commands(GetParam().folder);
    RunTheDesktop(commands);
    commands.Add(GetParam().program, 0, GetParam().listing);
    const std::unique_ptr<WallpaperInstaller> installer =
        WallpaperInstallerNamed(GetParam().installer);
    ASSERT_NE(installer, nullptr);

    const std::string picture = commands.Picture("first hour");
    installer->Install(picture);
    EXPECT_EQ(ReadWholeFile(commands.Copy('a')), "first hour");
    commands.Picture("second hour");
    installer->Install(picture);
    EXPECT_EQ(ReadWholeFile(commands.Copy('b')), "second hour");

    // The record runs on over both installations, so the calls for slot 'b' are expected after
    // those for slot 'a'; for Xfce that makes ten.
    Calls expected = GetParam().calls(commands.Copy('a'));
    for (auto& call : GetParam().calls(commands.Copy('b'))) {
        expected.push_back(call);
    }
    EXPECT_EQ(commands.CallsOf(GetParam().program), expected);
    EXPECT_FALSE(commands.Pwned());
}

// The program is not added, and PATH leads to the empty bin folder alone, so starting it must
// fail. Just the part of the message that names the program is compared.
TEST_P(CommandInstallerTest, NamesTheCommandThatIsMissing) {
    StandInCommands commands(GetParam().folder);
    RunTheDesktop(commands);
    try {
        WallpaperInstallerNamed(GetParam().installer)->Install(commands.Picture("picture"));
        FAIL() << "installed without " << GetParam().program;
    } catch (const Error& error) {
        EXPECT_NE(
            std::string(error.what()).find('"' + GetParam().program + "\" could not be started"),
            std::string::npos)
            << error.what();
    }
}

// The program is there but exits with status 3 on its first call, which for Xfce is the listing.
// The message must carry the status and the tool's error output, without the line break that echo
// put at its end.
TEST_P(CommandInstallerTest, NamesTheCommandThatFails) {
    StandInCommands commands(GetParam().folder);
    RunTheDesktop(commands);
    commands.Add(GetParam().program, 3, GetParam().listing);
    try {
        WallpaperInstallerNamed(GetParam().installer)->Install(commands.Picture("picture"));
        FAIL() << GetParam().program << " failed unnoticed";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "The command \"" + GetParam().program +
                                                 "\" failed with exit status 3: it went wrong");
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, CommandInstallerTest, ::testing::ValuesIn(kCommandCases));

// Each word as sway's command parser and then its shell expansion of the path take it back.
TEST(SwayCommandWord, QuotesForTheParserAndTheShellExpansion) {
    // Two layers are undone in turn. For "/p/it's" the word holds two backslashes before the
    // quote; the parser makes them one, and the shell expansion then takes the quote as text. A
    // backslash in the path goes between single quotes instead, and a dollar sign gets one
    // backslash where a space gets two. Plain letters, Cyrillic ones included, stay as they are
    // inside the outer double quotes. The raw string with the delimiter w needs it because its
    // text holds a closing parenthesis followed by a quote.
    const std::pair<std::string, std::string> cases[] = {
        {"/p/Обои_2024-v1.0+x@home.bmp", R"("/p/Обои_2024-v1.0+x@home.bmp")"},
        {"/p/a b.bmp", R"("/p/a\\ b.bmp")"},
        {"/p/a  b", R"("/p/a\\ \\ b")"},
        {R"(/p/"q")", R"("/p/\\\"q\\\"")"},
        {"/p/it's", R"("/p/it\\'s")"},
        {R"(/p/a\b)", R"("/p/a'\\'b")"},
        {"/p/a;b,c", R"("/p/a\\;b\\,c")"},
        {"/p/$HOME/$(touch x)", R"w("/p/\$HOME/\$\\(touch\\ x\\)")w"},
        {R"(/p/\$mod)", R"("/p/'\\'\$mod")"},
        {"~/*.bmp", R"("\\~/\\*.bmp")"},
    };
    for (const auto& [path, word] : cases) {
        EXPECT_EQ(SwayCommandWord(path), word) << path;
    }
}

// The three names hold a line break, a tab and the byte 0x7f. swaymsg is added so that a missing
// program cannot be the reason for the error, and its empty record shows that the path is refused
// before the command runs. The message names the copy in slot 'a', the path sway would have been
// given.
TEST(SwayWallpaperInstaller, RefusesAPathWithAControlCharacter) {
    for (const std::string& name : {kNastyName, std::string("tab\there"), std::string("del\x7f")}) {
        const StandInCommands commands(name);
        commands.Add("swaymsg");
        try {
            WallpaperInstallerNamed("sway")->Install(commands.Picture("picture"));
            FAIL() << "handed sway a name it cannot take back: " << name;
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), "sway cannot be given the picture \"" +
                                                     commands.Copy('a') +
                                                     "\": its path holds a control character");
        }
        EXPECT_EQ(commands.CallsOf("swaymsg"), Calls{});
        EXPECT_FALSE(commands.Pwned());
    }
}

// pcmanfm would otherwise stay on as a file manager until the wait for it runs out, and
// pcmanfm-qt would do nothing and succeed.
TEST(PcmanfmWallpaperInstallers, FailAtOnceWithoutTheirDesktop) {
    for (const auto& [installer, program] :
         {std::pair<std::string, std::string>{"lxde", "pcmanfm"}, {"lxqt", "pcmanfm-qt"}}) {
        // The empty text stands for no process at all, the other for the program running without
        // showing a desktop. Both must be refused before the command is called, as the empty
        // record checks. Each round has its own folder, so no call is carried over.
        for (const std::string running : {"", "--daemon-mode"}) {
            StandInCommands commands;
            commands.Add(program);
            if (!running.empty()) {
                commands.RunDesktop(program, {running});
            }
            try {
                WallpaperInstallerNamed(installer)->Install(commands.Picture("picture"));
                FAIL() << "installed without the desktop of " << program
                       << "; running: " << running;
            } catch (const Error& error) {
                EXPECT_EQ(std::string(error.what()), "No desktop of " + program +
                                                         " is running to show the wallpaper (\"" +
                                                         program + " --desktop\")");
            }
            EXPECT_EQ(commands.CallsOf(program), Calls{}) << running;
        }
    }
}

// One state of pcmanfm-qt's saved settings, with the command line from which the installer has to
// find out the profile in use.
struct KeptModeCase {
    std::string what;
    std::vector<std::string> desktopArguments;
    std::string profile;  // the one the desktop uses
    std::string settings; // what that profile's settings file holds; no file when empty
    std::string kept;     // the mode the installer must tell of; empty when it is "tile"
};

void PrintTo(const KeptModeCase& c, std::ostream* out) {
    *out << c.what;
}

class LxqtKeptModeTest : public ::testing::TestWithParam<KeptModeCase> {};

// pcmanfm-qt 1.2 saves the mode it started with, whatever the command line asks for.
TEST_P(LxqtKeptModeTest, TellsOfAnyModeButTiledInTheDesktopsProfile) {
    // Install sets the picture first and complains afterwards, so the one expected call is checked
    // whether or not an error came. Without an error the case must expect no kept mode; with one,
    // the message must name the mode and the settings file of the right profile. The other profile
    // says "tile", so reading it by mistake would hide the complaint.
    StandInCommands commands;
    commands.Add("pcmanfm-qt");
    commands.RunDesktop("pcmanfm-qt", GetParam().desktopArguments);
    // Another profile's settings, which must not be read instead.
    commands.Configure("pcmanfm-qt/other/settings.conf", "[Desktop]\nWallpaperMode=tile\n");
    const std::string settings = "pcmanfm-qt/" + GetParam().profile + "/settings.conf";
    if (!GetParam().settings.empty()) {
        commands.Configure(settings, GetParam().settings);
    }

    try {
        WallpaperInstallerNamed("lxqt")->Install(commands.Picture("picture"));
        EXPECT_EQ(GetParam().kept, "") << "a kept mode went unsaid";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "pcmanfm-qt keeps the wallpaper mode \"" + GetParam().kept + "\" in \"" +
                      commands.ConfigPath(settings) +
                      "\" and shows the picture so after its next start: choose \"Tile the image "
                      "to fill the entire screen\" once in "
                      "its desktop preferences");
    }
    EXPECT_EQ(commands.CallsOf("pcmanfm-qt"),
              (Calls{{"--set-wallpaper=" + commands.Copy('a'), "--wallpaper-mode=tile"}}));
}

// The profile comes in three spellings: "--profile=lxqt", "--profile" with a separate word, and
// "-p". Without one, the name is "default". Spaces around the equals sign and carriage returns
// must not keep "tile" from being recognized. A mode counts only in the [Desktop] group, so "tile"
// under [Window] still gives "none", as does a missing file.
INSTANTIATE_TEST_SUITE_P(
    Settings, LxqtKeptModeTest,
    ::testing::Values(
        KeptModeCase{
            "tiled, profile as one word",
            {"--desktop", "--profile=lxqt"},
            "lxqt",
            "[Behavior]\nUseTrash=true\n\n[Desktop]\nWallpaper=/a.bmp\nWallpaperMode=tile\n",
            ""},
        KeptModeCase{"tiled, written by hand",
                     {"--profile", "lxqt", "--desktop"},
                     "lxqt",
                     "[Desktop]\r\nWallpaperMode = tile\r\n",
                     ""},
        KeptModeCase{"none, as saved for a profile without a mode",
                     {"-p", "lxqt", "--desktop"},
                     "lxqt",
                     "[Desktop]\nWallpaper=/a.bmp\nWallpaperMode=none\n",
                     "none"},
        KeptModeCase{"stretched, LXQt's default",
                     {"--desktop", "--profile=lxqt"},
                     "lxqt",
                     "[Desktop]\nWallpaperMode=stretch\n",
                     "stretch"},
        KeptModeCase{"tiled in another group only",
                     {"--desktop", "--profile=lxqt"},
                     "lxqt",
                     "[Window]\nWallpaperMode=tile\n[Desktop]\nWallpaper=/a.bmp\n",
                     "none"},
        KeptModeCase{"no settings file", {"--desktop", "--profile=lxqt"}, "lxqt", "", "none"},
        KeptModeCase{"the default profile",
                     {"--desktop"},
                     "default",
                     "[Desktop]\nWallpaperMode=center\n",
                     "center"}));

TEST(XfceWallpaperInstaller, SaysSoWhenThereIsNoBackdrop) {
    const StandInCommands commands;
    // One entry lies under /backdrop but is no last-image, and the other is a last-image outside
    // /backdrop. Neither may count as a backdrop picture, so the listing stays the only call.
    commands.Add("xfconf-query", 0, "/backdrop/single-workspace-mode\\n/last-image\\n");
    try {
        WallpaperInstallerNamed("xfce")->Install(commands.Picture("picture"));
        FAIL() << "installed without a backdrop";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "The command \"xfconf-query\" lists no backdrop picture in "
                                   "the channel \"xfce4-desktop\"");
    }
    EXPECT_EQ(commands.CallsOf("xfconf-query"), (Calls{{"-c", "xfce4-desktop", "-l"}}));
}

// A private session bus for this program, started before anything connects to the session bus,
// so that no test reaches the desktop the tests run on.
class PrivateBus : public ::testing::Environment {
public:
    void SetUp() override {
        // With --nofork the daemon remains this process's child, so that TearDown can kill it. The
        // address it prints on descriptor 1 arrives through QProcess's pipe.
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(daemon_.waitForStarted()) << "dbus-daemon is not installed";
        // The address line shows that the daemon is up. It is waited for up to ten seconds, then
        // put into the environment, where D-Bus clients look for the session bus.
        ASSERT_TRUE(daemon_.waitForReadyRead(10000));
        address = daemon_.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }
    void TearDown() override {
        daemon_.kill();
        daemon_.waitForFinished();
    }
    static inline QByteArray address;

private:
    QProcess daemon_;
};

// Initializing this variable registers the environment before the tests run; the pointer itself
// has no other use. GoogleTest takes ownership of the object and deletes it.
const auto* const kPrivateBus = ::testing::AddGlobalTestEnvironment(new PrivateBus);

// Plays plasmashell on its own connection and thread: records the scripts it is given.
class PlasmaShellStandIn : public QDBusVirtualObject {
public:
    // The object moves to its own thread so that it can answer while the test's thread is inside
    // Install. The service name is registered last: whoever sees the name finds the object already
    // in place.
    PlasmaShellStandIn()
        : connection_(QDBusConnection::connectToBus(QString(PrivateBus::address), "plasma")) {
        thread_.start();
        moveToThread(&thread_);
        connection_.registerVirtualObject("/PlasmaShell", this);
        connection_.registerService("org.kde.plasmashell");
    }
    // Takes the service off the bus before stopping the thread, so that no new call is sent to an
    // object about to go. A QThread must have finished before it is destroyed, hence the wait.
    ~PlasmaShellStandIn() override {
        connection_.unregisterService("org.kde.plasmashell");
        connection_.unregisterObject("/PlasmaShell");
        QDBusConnection::disconnectFromBus("plasma");
        thread_.quit();
        thread_.wait();
    }

    // The base class demands this method; the tests need no description of the interface.
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Returning false leaves the message unhandled, so a call to another interface or method
        // is not recorded as a script.
        if (message.interface() != "org.kde.PlasmaShell" || message.member() != "evaluateScript") {
            return false;
        }
        const std::lock_guard lock(mutex_);
        scripts_.push_back(message.arguments().value(0).toString());
        connection.send(message.createReply());
        return true;
    }

    // Gives a copy made under the lock, which the test can go through while the other thread is
    // free to add to the list.
    std::vector<QString> Scripts() {
        const std::lock_guard lock(mutex_);
        return scripts_;
    }

private:
    QDBusConnection connection_;
    QThread thread_;
    std::mutex mutex_;
    std::vector<QString> scripts_;
};

// The string the script's first line gives to `url`, read back as JSON.
QString UrlInScript(const QString& script) {
    const QString start = "var url = ";
    // The first semicolon followed by a real line break ends the statement. Line breaks within the
    // name are escaped in the literal and do not match. A script of another shape gives an empty
    // text, which then fails the check for a local file.
    const qsizetype end = script.indexOf(";\n");
    if (!script.startsWith(start) || end < 0) {
        return {};
    }
    const QString literal = script.mid(start.size(), end - start.size());
    // QJsonDocument reads an array or object at the top level, so the bare string is wrapped in
    // brackets and taken out again as the first element.
    return QJsonDocument::fromJson("[" + literal.toUtf8() + "]").array().at(0).toString();
}

TEST(KdeWallpaperInstaller, GivesPlasmaTheCopyAsAJsonLiteral) {
    PlasmaShellStandIn plasma;
    const StandInCommands folder;
    const std::string picture = folder.Picture("first hour");
    WallpaperInstallerNamed("kde")->Install(picture);
    folder.Picture("second hour");
    WallpaperInstallerNamed("kde")->Install(picture);

    const std::vector<QString> scripts = plasma.Scripts();
    ASSERT_EQ(scripts.size(), 2u);
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        // Strict mode turns a badly encoded address into an invalid URL instead of repairing it.
        // toLocalFile then undoes the encoding, so the result can be compared with the plain path,
        // line break and Cyrillic included.
        const QUrl url(UrlInScript(scripts[i]), QUrl::StrictMode);
        EXPECT_TRUE(url.isLocalFile()) << scripts[i].toStdString();
        EXPECT_EQ(url.toLocalFile().toStdString(), folder.Copy(i == 0 ? 'a' : 'b'));
        // A raw line break, U+2028 among them, would end the literal early.
        EXPECT_TRUE(std::ranges::all_of(scripts[i], [](QChar c) { return c.unicode() < 0x80; }));
        EXPECT_TRUE(scripts[i].contains("desktop.writeConfig(\"FillMode\", 3);"));
        EXPECT_TRUE(scripts[i].contains("desktop.wallpaperPlugin = \"org.kde.image\";"));
    }
    EXPECT_EQ(ReadWholeFile(folder.Copy('b')), "second hour");
    EXPECT_FALSE(folder.Pwned());
}

TEST(KdeWallpaperInstaller, SaysSoWhenPlasmaIsNotRunning) {
    const StandInCommands folder;
    try {
        WallpaperInstallerNamed("kde")->Install(folder.Picture("picture"));
        FAIL() << "installed without plasmashell";
    } catch (const Error& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Plasma did not take the wallpaper: "))
            << error.what();
    }
}

TEST(KdeWallpaperInstaller, SaysSoWithoutASessionBus) {
    const StandInCommands folder;
    // The working folder is the fresh one of StandInCommands, so no socket of this name exists
    // there and connecting must fail.
    const std::string missing = fs::current_path() / "no-bus";
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + missing).c_str(), 1);
    try {
        WallpaperInstallerNamed("kde")->Install(folder.Picture("picture"));
        // FAIL would return from the test at once and skip the line below that puts the private
        // bus's address back.
        ADD_FAILURE() << "installed without a session bus";
    } catch (const Error& error) {
        EXPECT_TRUE(
            std::string(error.what())
                .starts_with("Plasma cannot be told of the wallpaper: no D-Bus session bus ("))
            << error.what();
    }
    // Other tests in this process need the private bus again.
    setenv("DBUS_SESSION_BUS_ADDRESS", PrivateBus::address.constData(), 1);
}

// Four pictures in a row must land in slots a, b, a and b, with the source unchanged after each
// copy. The last picture is empty and must still replace the older bytes in its slot. The folder's
// exact list of names shows that no temporary file stays behind.
TEST(AlternatingCopy, ChangesEveryTimeAndHoldsThePicture) {
    const testing::TempFolder folder;
    const std::string picture = folder.Path("wallpaper.bmp");
    std::vector<std::string> given;
    for (const std::string bytes : {"one", "two", "three", ""}) {
        folder.Write("wallpaper.bmp", bytes);
        given.push_back(AlternatingCopy(picture));
        EXPECT_EQ(ReadWholeFile(given.back()), bytes);
        EXPECT_EQ(folder.Read("wallpaper.bmp"), bytes);
    }
    const std::string a = folder.Path(".wallpaper.wallpaper-a.bmp");
    const std::string b = folder.Path(".wallpaper.wallpaper-b.bmp");
    EXPECT_EQ(given, (std::vector<std::string>{a, b, a, b}));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"wallpaper.bmp", ".wallpaper.wallpaper-a.bmp",
                                                     ".wallpaper.wallpaper-b.bmp"}));
}

// The picture has no extension, so the copy's name ends with the slot letter. The relative name is
// resolved against the folder that is current during the call; the old one is restored before the
// comparison.
TEST(AlternatingCopy, GivesAnAbsolutePathForARelativeOne) {
    const testing::TempFolder folder;
    folder.Write("wallpaper", "picture");
    const fs::path old = fs::current_path();
    fs::current_path(folder.Path(""));
    const std::string copy = AlternatingCopy("wallpaper");
    fs::current_path(old);
    EXPECT_EQ(fs::path(copy), fs::path(folder.Path(".wallpaper.wallpaper-a")));
}

// A missing picture raises an error, unlike an empty one, which is copied like others.
TEST(AlternatingCopy, RaisesWhenThePictureCannotBeRead) {
    const testing::TempFolder folder;
    EXPECT_THROW(AlternatingCopy(folder.Path("missing.bmp")), FileError);
}

} // namespace
} // namespace ternak::platform
