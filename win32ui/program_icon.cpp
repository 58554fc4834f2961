/*
 * Tries the running module's own icon first and turns to the system's when that load fails.
 */
#include "win32ui/program_icon.h"

#include "win32ui/resource_ids.h"

namespace ternak::win32ui {

HICON ProgramIcon(int size) {
    if (auto* icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                                   MAKEINTRESOURCEW(TERNAK_PROGRAM_ICON),
                                                   IMAGE_ICON, size, size, 0))) {
        return icon;
    }
    // LoadIconW hands out a shared icon, which must not be destroyed; the copy is the caller's to
    // destroy.
    return CopyIcon(LoadIconW(nullptr, IDI_APPLICATION));
}

} // namespace ternak::win32ui
