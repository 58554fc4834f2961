#pragma once

#include <string>

namespace ternak::platform {

// The file URI of an absolute path, every byte a URI may not hold as it is percent-encoded, so
// that it is plain ASCII. Raises ternak::Error naming the path when it has none.
std::string FileUri(const std::string& absolutePath);

} // namespace ternak::platform
