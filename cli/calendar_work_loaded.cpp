#include "cli/calendar_work.h"
#include "platform/system/executable_path.h"
#include "platform/system/shared_library.h"

#include <filesystem>

namespace ternak::cli {

// The module lies where it is installed relative to the program (TERNAK_CALENDAR_MODULE), in the
// build tree as in the installed one. Found by that full path, never by the loader's search.
const CalendarWork& LoadCalendarWork() {
    static const CalendarWork& work = []() -> const CalendarWork& {
        const std::filesystem::path program(platform::ExecutablePath());
        static const platform::SharedLibrary module(
            (program.parent_path() / TERNAK_CALENDAR_MODULE).lexically_normal().string());
        return *module.Find<decltype(ternak_calendar_work)>("ternak_calendar_work")();
    }();
    return work;
}

} // namespace ternak::cli
