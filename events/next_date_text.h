#pragma once

#include "events/dates.h"

#include <string_view>

namespace ternak {

// Reads a next-date cell under the user's date format. The text rows without a name are held at
// is the same under every format, so it reads as 1 January 1900 under every format too; any
// other text reads as ParseDateText reads it. Raises ConversionError.
Date ParseNextDateText(std::string_view text, const DateContext& context);

} // namespace ternak
