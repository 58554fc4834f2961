#pragma once

#include "common/errors.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// Why files have no POSIX permission bits here, or nothing when they have.
std::optional<std::string> NoPermissionBits();

// Why a file's permission bits do not keep this process out, or nothing when they do; fails the
// test when TERNAK_REQUIRE_PERMISSIONS is set and they do not. The tests that call it belong in
// suites named *PermissionTest, which CTest runs again as an unprivileged user where the suite
// runs as root; the POSIX version fails a test in a suite named otherwise.
std::optional<std::string> PermissionsDoNotBind();
inline constexpr std::string_view PermissionSuiteSuffix = "PermissionTest";

// Lets the process write files no longer than the limit, as a full disk would, while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Applied() const { return applied_; }

    // Why the system has no such limit, or nothing when it has.
    static std::optional<std::string> Unsupported();

private:
    std::uint64_t savedCurrent_ = 0;
    std::uint64_t savedMaximum_ = 0;
    void (*previousHandler_)(int) = nullptr;
    bool applied_ = false;
};

// The id of the test's own process, a writer that is running.
std::uint64_t ThisProcessId();

// An id that no process has: beyond the largest the system gives.
inline constexpr std::uint64_t NoProcessId = 2147483647;

} // namespace ternak::testing
