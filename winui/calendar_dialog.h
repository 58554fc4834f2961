#pragma once

#include "events/dates.h"

#include <windows.h>

namespace ternak::winui {

// The calendar dialog: a month calendar with "&ОК" and "Отмена". The chosen day, or `initial`
// when the dialog was cancelled.
Date PickDate(HWND owner, Date initial);

} // namespace ternak::winui
