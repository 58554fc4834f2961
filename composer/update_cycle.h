#pragma once

#include "composer/canvas.h"
#include "composer/picture_decoder.h"
#include "composer/reminder_lines.h"
#include "events/dates.h"
#include "events/event_table.h"
#include "settings/settings.h"

#include <functional>
#include <string>

namespace ternak {

class WallpaperInstaller;

inline constexpr std::string_view ChooseWallpaperMessage = "Выберите файл с обоями рабочего стола";
inline constexpr std::string_view FixLineLengthMessage =
    "Исправьте максимальную длинну символов в строке";

// Shows the user a message and returns once it has been seen.
using ShowMessage = std::function<void(const std::string&)>;

// Told when the desktop could not be made to show the written picture: which installer, and why.
// That is no failure of the update; the picture file is complete.
using ReportInstallFailure =
    std::function<void(std::string_view installer, const std::string& why)>;

struct UpdateEnvironment {
    DateContext dates;
    double dotsPerInch = 96;
    ShowMessage showMessage;
    // Nothing installs the picture when this is null; it is still written.
    WallpaperInstaller* installer = nullptr;
    ReportInstallFailure reportInstallFailure;
    // The system's drawing and its decoders for the formats besides BMP (platform/picture_tools.h).
    // An update that gets as far as the wallpaper needs both.
    const Painter* painter = nullptr;
    const PictureDecoder* decoder = nullptr;
};

struct UpdateOutcome {
    bool pictureWritten = false; // false when no wallpaper was chosen
    bool datesAdvanced = false;  // the table holds next dates the event file does not
};

// One update of the desktop: puts the events in order, loads the wallpaper, builds the reminder
// lines for today (moving overdue events on when the settings say so), draws them into a box,
// writes the picture as BMP to the output path and installs it. The first error ends the update
// and is raised as it stands; what the update changed in the table until then stays.
UpdateOutcome RunUpdateCycle(EventTable& table, const Settings& settings,
                             const UpdateEnvironment& environment, ReminderLines& lines);

} // namespace ternak
