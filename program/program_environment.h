#pragma once

#include "events/dates.h"
#include "program/next_day.h"
#include "settings/program_files.h"
#include "sync/calendar_sync.h"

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
    // Syncs the folder's events with the server its settings name and writes what changed, as
    // ternak-cli sync does; it blocks, and the program runs it on a thread of its own. Null: the
    // program does not sync.
    std::function<sync::SyncReport(const DateContext&)> syncEvents;
    // Keeps the sync's password in the system's keyring; raises Error saying why it cannot.
    std::function<void(const std::string& address, const std::string& user,
                       const std::string& password)>
        storePassword;
    // Runs a task on the window's thread once the window is idle (no cell edit, dialog or wait
    // for the lock), as it takes another program's change; callable from any thread. A task
    // posted after the window is gone is dropped. Needed where syncEvents is set.
    std::function<void(std::function<void()>)> postToWindow;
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
