/*
 * Tells tests whether permission bits can stop this process, and makes writes fail at a chosen
 * file size. PermissionsDoNotBind depends on the effective user id, since root passes permission
 * checks; FileSizeLimit changes process-wide settings and puts them back when it ends.
 */
#include "common/file_faults.h"

#include <csignal>
#include <cstdlib>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>

namespace ternak::testing {

std::optional<std::string> NoPermissionBits() {
    return std::nullopt;
}

std::optional<std::string> PermissionsDoNotBind() {
    // Only the suites named so run again as an unprivileged user where the tests run as root.
    const std::string_view suite =
        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    if (!suite.ends_with(PermissionSuiteSuffix)) {
        ADD_FAILURE() << "a test of permissions belongs in a suite named *"
                      << PermissionSuiteSuffix;
    }
    if (geteuid() != 0) {
        return std::nullopt;
    }
    if (std::getenv("TERNAK_REQUIRE_PERMISSIONS") != nullptr) {
        ADD_FAILURE() << "runs as root, where it was to run as an unprivileged user";
    }
    return "permissions do not bind root; CTest runs this test again as an unprivileged user";
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    savedCurrent_ = saved.rlim_cur;
    savedMaximum_ = saved.rlim_max;
    // A write beyond the limit raises SIGXFSZ, which by default kills the process. With the signal
    // ignored, the write fails with an error instead.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered: an unprivileged process could not raise a hard limit again
    // afterwards.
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

std::uint64_t ThisProcessId() {
    return static_cast<std::uint64_t>(getpid());
}

} // namespace ternak::testing
