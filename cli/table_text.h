#pragma once

#include "events/event_table.h"

#include <string>

namespace ternak::cli {

// The table as aligned text columns, each row led by its number (the header row by none).
std::string TableText(const EventTable& table);

} // namespace ternak::cli
