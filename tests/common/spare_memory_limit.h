#pragma once

// For the tests of the Qt parts, which are built on POSIX systems only.

#include <cstddef>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace ternak::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool AddressSanitizer = __has_feature(address_sanitizer);
#else
inline constexpr bool AddressSanitizer = false;
#endif

// Why the limit below cannot be tried here, or nothing when it can.
inline const char* SpareMemoryLimitUnusable() {
    return AddressSanitizer ? "AddressSanitizer needs the address space the limit takes away"
                            : nullptr;
}

// Lets the process map no more than `spare` bytes beyond what it maps now, as on a machine short
// of memory, while it lives.
class SpareMemoryLimit {
public:
    explicit SpareMemoryLimit(std::size_t spare) {
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        if (pages == 0 || getrlimit(RLIMIT_AS, &saved_) != 0) {
            return;
        }
        rlimit limited = saved_;
        limited.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + spare;
        applied_ = setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~SpareMemoryLimit() {
        if (applied_) {
            setrlimit(RLIMIT_AS, &saved_);
        }
    }
    SpareMemoryLimit(const SpareMemoryLimit&) = delete;
    SpareMemoryLimit& operator=(const SpareMemoryLimit&) = delete;

    bool Applied() const { return applied_; }

private:
    rlimit saved_{};
    bool applied_ = false;
};

} // namespace ternak::testing
