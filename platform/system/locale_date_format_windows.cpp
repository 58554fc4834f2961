#include "platform/system/locale_date_format.h"

#include <string>

#include <windows.h>

namespace ternak::platform {
namespace {

// The locale's text for `type` in the ANSI code page; empty when the call gives nothing.
std::string LocaleText(LCID locale, LCTYPE type) {
    char text[128] = {};
    return GetLocaleInfoA(locale, type, text, sizeof text) > 0 ? std::string(text) : std::string();
}

} // namespace

DateFormat LocaleDateFormat() {
    const LCID locale = GetUserDefaultLCID();
    SetThreadLocale(locale);
    const std::string pattern = LocaleText(locale, LOCALE_SSHORTDATE);
    const std::string separator = LocaleText(locale, LOCALE_SDATE);
    const DateFormat fallback = DateFormat::Fallback();
    return WithFourDigitYear(
        DateFormat{pattern.empty() ? fallback.pattern : pattern,
                   separator.empty() ? fallback.separator : separator.front()});
}

} // namespace ternak::platform
