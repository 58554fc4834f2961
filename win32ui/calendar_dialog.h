#pragma once

#include "events/dates.h"

#include <windows.h>

namespace ternak::win32ui {

// The calendar dialog: a month calendar with "&ОК" and "Отмена". The chosen day, or `initial`
// when the dialog was cancelled.
Date PickDate(HWND owner, Date initial);

} // namespace ternak::win32ui
