#pragma once

#include "program/picture_file_filters.h"

#include <string>
#include <vector>

namespace ternak::win32ui {

// The file-type list as the open dialog takes it: each caption and its ";"-joined patterns ended
// by a zero, and one more zero at the end.
std::wstring FileFilterText(const std::vector<program::FileFilter>& filters);

} // namespace ternak::win32ui
