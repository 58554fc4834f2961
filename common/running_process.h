#pragma once

#include <cstdint>

namespace ternak {

// False only when the system says that no process with this id exists: a process of another user,
// or one the system does not tell about, counts as running.
bool ProcessMayBeRunning(std::uint64_t processId);

} // namespace ternak
