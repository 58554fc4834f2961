#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace ternak {

// Names for the temporary file that is written in place of target: in target's folder, hidden,
// and made unique by the writing process, the moment of the write and a count, so that no two
// writers meet. Each call gives a name not given before in this process.
std::filesystem::path NextSiblingTempPath(const std::filesystem::path& target,
                                          std::uint64_t processId, std::uint64_t moment);

// The process that wrote the temporary file `name` for target, when the name is exactly one that
// NextSiblingTempPath gives for target; nothing for any other name.
std::optional<std::uint64_t> SiblingTempWriter(const std::filesystem::path& target,
                                               const std::filesystem::path& name);

// Removes the temporary files for target that writers left behind when they were killed: regular
// files with such a name whose process no longer exists. A temporary file of a running writer,
// and every other file, stays.
void RemoveAbandonedSiblingTemps(const std::filesystem::path& target);

} // namespace ternak
