#pragma once

#include "common/errors.h"

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace ternak::testing {

inline void ExpectFileError(const std::function<void()>& call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no FileError, expected: " << message;
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), message);
    }
}

// Lets the process write files no longer than the limit, as a full disk would, while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        applied_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Applied() const { return applied_; }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
    bool applied_ = false;
};

} // namespace ternak::testing
