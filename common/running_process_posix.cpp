#include "common/running_process.h"

#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/types.h>

namespace ternak {

bool ProcessMayBeRunning(std::uint64_t processId) {
    if (processId == 0 || processId > std::uint64_t{std::numeric_limits<pid_t>::max()}) {
        return true; // no process of this system wrote it; not ours to judge
    }
    return kill(static_cast<pid_t>(processId), 0) == 0 || errno != ESRCH;
}

} // namespace ternak
