#include "platform/locale_date_format.h"

#include <langinfo.h>
#include <locale.h>

namespace ternak::platform {

DateFormat LocaleDateFormat() {
    // The user's LC_TIME, read without changing the process's own locale.
    const locale_t userLocale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (userLocale == static_cast<locale_t>(nullptr)) {
        return DateFormat::Fallback();
    }
    const std::optional<DateFormat> format =
        DateFormatFromStrftime(nl_langinfo_l(D_FMT, userLocale));
    freelocale(userLocale);
    return format.value_or(DateFormat::Fallback());
}

} // namespace ternak::platform
