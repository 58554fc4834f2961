/*
 * Hands out the calendar work that is linked into the program.
 */
#include "cli/calendar_work.h"

namespace ternak::cli {

const CalendarWork& LoadCalendarWork() {
    return *ternak_calendar_work();
}

} // namespace ternak::cli
