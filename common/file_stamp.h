#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ternak {

// What tells one version of a file from another without reading it: which file it is and how
// large it is and when it was last written. A crash-safe write always makes another file, so
// even a change within the clock's resolution shows.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0; // in the system's own units

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path`, links followed; nothing when there is no file to stamp.
std::optional<FileStamp> StampOf(const std::string& path);

} // namespace ternak
