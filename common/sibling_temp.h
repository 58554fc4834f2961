#pragma once

#include <cstdint>
#include <filesystem>

namespace ternak {

// Names for the temporary file that is written in place of target: in target's folder, hidden,
// and made unique by the writing process, the moment of the write and a count, so that no two
// writers meet. Each call gives a name not given before in this process.
std::filesystem::path NextSiblingTempPath(const std::filesystem::path& target,
                                          std::uint64_t processId, std::uint64_t moment);

} // namespace ternak
