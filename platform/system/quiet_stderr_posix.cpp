/*
 * Swaps the descriptor itself, so writes that bypass stdio vanish too, and restores it from a
 * duplicate on destruction.
 */
#include "platform/system/quiet_stderr.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace ternak::platform {

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) {
        return;
    }
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    // If either step fails, saved_ stays -1 and the destructor leaves standard error alone.
    if (saved_ >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
        close(saved_);
        saved_ = -1;
    }
    close(nowhere);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0) {
        return;
    }
    // Before the switch back, or text buffered meanwhile would surface on the real standard error.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

} // namespace ternak::platform
