/*
 * Fills a ProgramEnvironment from the system. The output path and date format are read once, here,
 * while the date and time are functions asked anew at each call, so a program running past
 * midnight sees the new day.
 */
#include "platform/system_environment.h"

#include "platform/app_dir.h"
#include "platform/locale_date_format.h"
#include "platform/today.h"

#include <chrono>

namespace ternak::platform {

program::ProgramEnvironment SystemProgramEnvironment(const std::string& appDir) {
    program::ProgramEnvironment environment;
    environment.appDir = appDir;
    environment.defaultOutputPath = DefaultOutputPath();
    environment.dateFormat = LocaleDateFormat();
    environment.today = [] { return Today(); };
    environment.now = [] { return std::chrono::system_clock::now(); };
    environment.localTimeAt = LocalTimeAt;
    return environment;
}

} // namespace ternak::platform
