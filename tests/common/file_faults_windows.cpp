#include "common/file_faults.h"

#include <windows.h>

namespace ternak::testing {

namespace {
constexpr char NoBits[] = "Windows files have attributes, not POSIX permission bits";
} // namespace

std::optional<std::string> NoPermissionBits() {
    return NoBits;
}

std::optional<std::string> PermissionsDoNotBind() {
    return NoBits;
}

// Windows has no file size limit to set, so the limit is never applied.
FileSizeLimit::FileSizeLimit(std::uint64_t) {}

FileSizeLimit::~FileSizeLimit() = default;

std::optional<std::string> FileSizeLimit::Unsupported() {
    return "Windows has no file size limit for a process";
}

std::uint64_t ThisProcessId() {
    return GetCurrentProcessId();
}

} // namespace ternak::testing
