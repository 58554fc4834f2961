/*
 * Sets TZ to the database name for the object's life, then restores or unsets it, with tzset after
 * each change.
 */
#include "calendar/local_zone.h"

#include <cstdlib>
#include <ctime>

namespace ternak {

LocalZone::LocalZone(const ZoneNames& zone) {
    if (const char* saved = std::getenv("TZ")) {
        saved_ = saved;
    }
    setenv("TZ", zone.database, 1);
    tzset();
}

LocalZone::~LocalZone() {
    if (saved_) {
        setenv("TZ", saved_->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace ternak
