/*
 * Looks in the running module for an icon of the asked size, with the system's application icon as
 * the fallback.
 */
#include "winui/program_icon.h"

#include "winui/resource_ids.h"

namespace ternak::winui {

HICON ProgramIcon(int size) {
    if (auto* icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                                   MAKEINTRESOURCEW(TERNAK_PROGRAM_ICON),
                                                   IMAGE_ICON, size, size, 0))) {
        return icon;
    }
    // Copied because the system's icon is shared, while the result is one that can be destroyed.
    return CopyIcon(LoadIconW(nullptr, IDI_APPLICATION));
}

} // namespace ternak::winui
