/*
 * Owns the wallpaper installer, painter and picture decoder, and builds the environment through
 * which the program reaches them. The constructor picks the installer once, from the desktop found
 * at that moment. Environment lends plain pointers to the three, so what it returns must not be
 * used after this object is gone.
 */
#include "platform/system_program_parts.h"

#include "platform/desktop/wallpaper_installers.h"
#include "platform/drawing/picture_tools.h"
#include "platform/keyring/password_store.h"
#include "platform/server_calendar.h"
#include "platform/system/app_dir.h"
#include "platform/system/locale_date_format.h"
#include "platform/system/machine_name.h"
#include "platform/system/today.h"
#include "sync/folder_sync.h"

#include <chrono>

namespace ternak::platform {

SystemProgramParts::SystemProgramParts()
    : installer_(ChooseWallpaperInstaller(CurrentDesktopEnvironment())), painter_(SystemPainter()),
      decoder_(SystemPictureDecoder()) {}

program::ProgramEnvironment SystemProgramParts::Environment(const std::string& appDir) const {
    program::ProgramEnvironment environment;
    environment.appDir = appDir;
    environment.defaultOutputPath = DefaultOutputPath();
    environment.dateFormat = LocaleDateFormat();
    environment.today = [] { return Today(); };
    environment.now = [] { return std::chrono::system_clock::now(); };
    environment.localTimeAt = LocalTimeAt;
    environment.installer = installer_.get();
    environment.painter = painter_.get();
    environment.decoder = decoder_.get();
    // The folder is captured by copy, since the caller's string may be gone by the time a sync
    // runs. The machine name is read at each sync.
    environment.syncEvents = [appDir](const DateContext& dates) {
        return sync::SyncFolder(appDir, {dates, MachineName()}, OpenServerCalendar);
    };
    environment.storePassword = StorePassword;
    return environment;
}

} // namespace ternak::platform
