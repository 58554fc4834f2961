#pragma once

#include <cstdint>
#include <string>

namespace ternak {

// The bytes of the file at `path`, or of standard input for "-". Raises Error "<path> is larger
// than N MB" for more than `limit` bytes (a multiple of a megabyte), before a file's bytes are
// read and as soon as standard input gives more, and FileError "Unable to open file "<path>""
// as ReadWholeFile does.
std::string ReadInputUpTo(const std::string& path, std::uint64_t limit);

} // namespace ternak
