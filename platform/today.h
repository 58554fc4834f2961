#pragma once

#include "events/dates.h"

namespace ternak::platform {

// The current calendar date in local time.
Date Today();

} // namespace ternak::platform
