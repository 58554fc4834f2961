/*
 * Looks a variable up in the wide environment, so that characters the ANSI code page lacks survive
 * on the way to UTF-8.
 */
#include "platform/system/environment.h"
#include "platform/system/windows_text.h"

#include <cstdlib>

namespace ternak::platform {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    const wchar_t* value = _wgetenv(WideFromUtf8(name).c_str());
    return value != nullptr ? std::optional<std::string>(Utf8FromWide(value)) : std::nullopt;
}

} // namespace ternak::platform
