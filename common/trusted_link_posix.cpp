#include "common/trusted_link.h"

#include <sys/stat.h>
#include <unistd.h>

namespace ternak {

bool MayWriteThroughLink(const std::filesystem::path& link) {
    const uid_t user = geteuid();
    struct stat linkStatus {};
    if (lstat(link.c_str(), &linkStatus) != 0) {
        return false;
    }
    if (linkStatus.st_uid == user || linkStatus.st_uid == 0) {
        return true;
    }
    // The kernel's protected_symlinks rule, which it applies to sticky folders only, applied to
    // every folder that is not this user's alone.
    const std::filesystem::path folder = link.has_parent_path() ? link.parent_path() : ".";
    struct stat folderStatus {};
    return stat(folder.c_str(), &folderStatus) == 0 && folderStatus.st_uid == user &&
           (folderStatus.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace ternak
