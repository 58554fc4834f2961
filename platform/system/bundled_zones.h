#pragma once

#include <string>

namespace ternak::platform {

// The folder of time zone files shipped beside the program, spelled for the C library's fopen;
// empty where the calendar library reads the system's own zone database.
std::string BundledZoneFolder();

} // namespace ternak::platform
