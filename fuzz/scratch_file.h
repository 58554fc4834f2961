#pragma once

#include <string>
#include <string_view>

namespace ternak::fuzz {

// The path of `name` in a folder of this process's own under $TMPDIR, else /dev/shm, else /tmp.
// The folder goes away when the process ends normally.
std::string ScratchPath(const std::string& name);

// Replaces the content of ScratchPath(name) with bytes and gives the path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);

} // namespace ternak::fuzz
