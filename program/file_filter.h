#pragma once

#include <string>
#include <vector>

namespace ternak::program {

// One entry of a file dialog's file-type list: its caption and the name patterns it shows.
struct FileFilter {
    std::string caption;
    std::vector<std::string> patterns;
};

} // namespace ternak::program
