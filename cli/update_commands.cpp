/*
 * Holds the two commands that work with the reminder lines, and the table that offers them. One
 * builds the lines from the loaded events and prints them; the other runs a whole update cycle
 * with the system's painter, decoder and a chosen installer, then prints the lines that cycle
 * filled in.
 */
#include "cli/update_commands.h"

#include "cli/invocation.h"
#include "cli/picture_commands.h"
#include "composer/line_building.h"
#include "composer/update_cycle.h"
#include "events/normalize.h"
#include "platform/desktop/wallpaper_installers.h"
#include "platform/drawing/picture_tools.h"

#include <array>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace ternak::cli {
namespace {

// Without a screen, point sizes are taken at the usual 96 dots per inch.
constexpr double DotsPerInch = 96;

void ShowOnStderr(const std::string& message) {
    std::cerr << message << '\n';
}

void PrintLines(const ReminderLines& lines, std::ostream& out) {
    for (const std::string& line : lines.Lines()) {
        out << line << '\n';
    }
}

// Null means that nothing is to be installed, which only --no-install asks for by itself. An
// unknown backend name is raised as an error instead of being passed on as null.
std::unique_ptr<WallpaperInstaller> InstallerFor(const Arguments& args) {
    bool install = true;
    std::optional<std::string> backend;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--no-install") {
            install = false;
        } else if (args[i] == "--backend" && i + 1 < args.size()) {
            backend = args[++i];
        } else {
            throw UsageError("update takes --no-install and --backend NAME");
        }
    }
    // Comes first, so --no-install wins over --backend whatever their order, and the backend's
    // name is then not looked up.
    if (!install) {
        return nullptr;
    }
    if (!backend) {
        return platform::ChooseWallpaperInstaller(platform::CurrentDesktopEnvironment());
    }
    std::unique_ptr<WallpaperInstaller> installer = platform::WallpaperInstallerNamed(*backend);
    if (!installer) {
        throw UsageError("unknown backend " + *backend);
    }
    return installer;
}

} // namespace

void PrintReminderLines(Session& session, const Arguments&, std::ostream& out) {
    const Settings& settings = session.CurrentSettings();
    // Changes the table in memory only; this command never saves, which is why a shared lock is
    // enough.
    NormalizeEvents(session.Table(), session.Dates());
    // The results of these two calls are dropped; only the line length is used below.
    ParseSettingNumber(settings.textX);
    ParseSettingNumber(settings.textY);
    const int maxLength = ParseSettingNumber(settings.maxLineLength);
    // The message does not end the command: the lines are still built, with a length of 0, and
    // printed.
    if (maxLength == 0) {
        ShowOnStderr(std::string(FixLineLengthMessage));
    }
    ReminderLines lines;
    BuildReminderLines(session.Table(), session.Dates(), maxLength, settings.autoAdvance, lines);
    PrintLines(lines, out);
}

void UpdateDesktop(Session& session, const Arguments& args, std::ostream& out) {
    // Chosen before anything else, so unfit arguments end the command before the cycle starts.
    // This pointer and the two after it own their objects, while the environment holds bare
    // pointers to them; they must live until the cycle returns.
    const std::unique_ptr<WallpaperInstaller> installer = InstallerFor(args);
    const std::unique_ptr<Painter> painter = platform::SystemPainter();
    const std::unique_ptr<PictureDecoder> decoder = platform::SystemPictureDecoder();
    UpdateEnvironment environment;
    environment.dates = session.Dates();
    environment.dotsPerInch = DotsPerInch;
    // What the window asks the user to mend in a message box ends the command here, before
    // anything is drawn: a script or cron job must not take it for an update that was made.
    environment.showMessage = [](const std::string& message) { throw std::runtime_error(message); };
    environment.installer = installer.get();
    // One write: a library's thread may be warning on stderr meanwhile (dconf does).
    environment.reportInstallFailure = [](std::string_view name, const std::string& why) {
        std::cerr << "wallpaper not installed (" + std::string(name) + "): " + why + '\n';
    };
    environment.painter = painter.get();
    environment.decoder = decoder.get();
    ReminderLines lines;
    const UpdateOutcome outcome =
        RunUpdateCycle(session.Table(), session.CurrentSettings(), environment, lines);
    // The event file is written only when dates moved on, and not at all if the cycle raised. This
    // possible write is what the exclusive lock in the command table is for.
    if (outcome.datesAdvanced) {
        session.SaveEvents();
    }
    PrintLines(lines, out);
}

std::span<const Command> PictureCommands() {
    // Static, because the returned span refers to the array after the function has ended. The
    // limit of 3 arguments for update fits "--no-install --backend NAME".
    static constexpr std::array Table = {
        Command{"lines", "", "print the reminder lines an update would draw", 0, 0,
                LockMode::Shared, PrintReminderLines},
        Command{"update", "[--no-install] [--backend NAME]",
                "draw the reminders onto the wallpaper and install it", 0, 3, LockMode::Exclusive,
                UpdateDesktop},
    };
    return Table;
}

} // namespace ternak::cli
