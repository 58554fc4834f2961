#pragma once

#include <windows.h>

namespace ternak::win32ui {

// The program's icon at `size` pixels square, from the program's resources; the system's
// application icon for a program built without them (the tests). The caller destroys it.
HICON ProgramIcon(int size);

} // namespace ternak::win32ui
