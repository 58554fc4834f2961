#include "common/sibling_temp.h"

#include <atomic>
#include <string>

namespace ternak {

std::filesystem::path NextSiblingTempPath(const std::filesystem::path& target,
                                          std::uint64_t processId, std::uint64_t moment) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path name = ".";
    name += target.filename();
    name += ".tmp-" + std::to_string(processId) + "-" + std::to_string(moment) + "-" +
            std::to_string(counter++);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    return folder / name;
}

} // namespace ternak
