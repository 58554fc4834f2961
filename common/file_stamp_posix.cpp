/*
 * Builds a file's stamp from a single stat call, its write time in nanoseconds; whatever makes
 * stat fail, not just a missing file, gives no stamp.
 */
#include "common/file_stamp.h"

#include <sys/stat.h>

namespace ternak {

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileStamp{
        static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::uint64_t>(status.st_size),
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

} // namespace ternak
