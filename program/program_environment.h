#pragma once

#include "events/dates.h"
#include "program/next_day.h"
#include "settings/program_files.h"

#include <chrono>
#include <functional>
#include <string>

namespace ternak {

class Painter;
class PictureDecoder;
class WallpaperInstaller;

namespace program {

// What the program takes from the system it runs on; tests give their own, a clock included.
struct ProgramEnvironment {
    std::string appDir;            // the folder of the settings and event files, with its separator
    std::string defaultOutputPath; // where the picture goes unless the settings say otherwise
    DateFormat dateFormat;
    std::function<Date()> today;
    // The wall clock and the local time at an instant, by which the next day is awaited; they
    // agree with `today`.
    std::function<std::chrono::system_clock::time_point()> now;
    LocalTimeAt localTimeAt;
    // Tells the desktop of a new picture; null: the picture is only written. Outlives the program.
    WallpaperInstaller* installer = nullptr;
    // The system's drawing and its decoders for the wallpaper formats besides BMP. Outlive the
    // program.
    const Painter* painter = nullptr;
    const PictureDecoder* decoder = nullptr;
    // How the program spends a wait for the files' lock while another program holds it: the
    // window keeps handling its events meanwhile. Null: asleep.
    std::function<void(std::chrono::milliseconds)> waitHandlingEvents;
    std::chrono::milliseconds lockPatience = LockPatience;
    // Without a notification area a hidden window could not be brought back: it is minimised.
    bool trayAvailable = true;
    // The primary screen: its size in pixels, shown for reference, and its resolution, at which
    // the text font's points are drawn.
    int screenWidth = 0;
    int screenHeight = 0;
    double dotsPerInch = 96;
};

} // namespace program
} // namespace ternak
