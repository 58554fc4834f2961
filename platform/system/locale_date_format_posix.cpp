/*
 * Takes the date format of the user's locale, or the fallback when the locale cannot be loaded or
 * its format does not convert, and widens the year in either case.
 */
#include "platform/system/locale_date_format.h"

#include <langinfo.h>
#include <locale.h>

namespace ternak::platform {
namespace {

// The user's LC_TIME, read without changing the process's own locale.
std::optional<DateFormat> UserLocaleDateFormat() {
    const locale_t userLocale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (userLocale == static_cast<locale_t>(nullptr)) {
        return std::nullopt;
    }
    // The text belongs to the locale, so it is converted before the locale is freed.
    std::optional<DateFormat> format = DateFormatFromStrftime(nl_langinfo_l(D_FMT, userLocale));
    freelocale(userLocale);
    return format;
}

} // namespace

DateFormat LocaleDateFormat() {
    return WithFourDigitYear(UserLocaleDateFormat().value_or(DateFormat::Fallback()));
}

} // namespace ternak::platform
