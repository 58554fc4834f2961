#include "common/file_faults.h"

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace ternak::testing {

std::optional<std::string> NoPermissionBits() {
    return std::nullopt;
}

std::optional<std::string> PermissionsDoNotBind() {
    if (geteuid() == 0) {
        return "permissions do not bind root";
    }
    return std::nullopt;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    savedCurrent_ = saved.rlim_cur;
    savedMaximum_ = saved.rlim_max;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    applied_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    const rlimit saved{static_cast<rlim_t>(savedCurrent_), static_cast<rlim_t>(savedMaximum_)};
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler_);
}

std::optional<std::string> FileSizeLimit::Unsupported() {
    return std::nullopt;
}

} // namespace ternak::testing
