/*
 * Gives the computer's NetBIOS name in UTF-8.
 */
#include "platform/system/machine_name.h"
#include "platform/system/windows_text.h"

#include <windows.h>

namespace ternak::platform {

std::string MachineName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    // Goes in as the buffer's size with the null, comes back as the name's length without it.
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &length)) {
        return {};
    }
    return Utf8FromWide(std::wstring(name, length));
}

} // namespace ternak::platform
