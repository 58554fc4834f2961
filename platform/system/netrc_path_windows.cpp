/*
 * Builds the path from the user's profile folder; without the check, an unset or empty variable
 * would yield "\_netrc".
 */
#include "platform/system/netrc_path.h"
#include "platform/system/windows_text.h"

#include <cstdlib>

namespace ternak::platform {

std::string UserNetrcPath() {
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    if (profile == nullptr || profile[0] == L'\0') {
        return {};
    }
    return Utf8FromWide(profile) + "\\_netrc";
}

} // namespace ternak::platform
