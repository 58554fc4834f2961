#include "common/sibling_temp.h"

#include "common/running_process.h"

#include <atomic>
#include <charconv>
#include <string>
#include <string_view>

namespace ternak {
namespace {

namespace fs = std::filesystem;

fs::path FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// The part of every temporary name for target before the process id.
std::string TempPrefix(const fs::path& target) {
    const std::u8string name = target.filename().u8string();
    // Appended piece by piece: joining with operator+ trips a false GCC 12 -Wrestrict.
    std::string prefix = ".";
    prefix.append(name.begin(), name.end());
    prefix += ".tmp-";
    return prefix;
}

// Takes a decimal number, as std::to_string writes it, off the front of text.
std::optional<std::uint64_t> TakeNumber(std::string_view& text) {
    if (text.size() > 1 && text[0] == '0' && text[1] >= '0' && text[1] <= '9') {
        return std::nullopt;
    }
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return number;
}

} // namespace

fs::path NextSiblingTempPath(const fs::path& target, std::uint64_t processId,
                             std::uint64_t moment) {
    static std::atomic<unsigned> counter{0};
    const std::string name = TempPrefix(target) + std::to_string(processId) + "-" +
                             std::to_string(moment) + "-" + std::to_string(counter++);
    return FolderOf(target) / fs::path(std::u8string(name.begin(), name.end()));
}

std::optional<std::uint64_t> SiblingTempWriter(const fs::path& target, const fs::path& name) {
    const std::u8string bytes = name.u8string();
    const std::string whole(bytes.begin(), bytes.end());
    const std::string prefix = TempPrefix(target);
    if (!whole.starts_with(prefix)) {
        return std::nullopt;
    }
    // The process id, the moment and the count, with a "-" between them and nothing after.
    std::string_view rest = std::string_view(whole).substr(prefix.size());
    const std::optional<std::uint64_t> processId = TakeNumber(rest);
    for (int field = 0; field < 2 && processId; ++field) {
        if (!rest.starts_with('-')) {
            return std::nullopt;
        }
        rest.remove_prefix(1);
        if (!TakeNumber(rest)) {
            return std::nullopt;
        }
    }
    return rest.empty() ? processId : std::nullopt;
}

void RemoveAbandonedSiblingTemps(const fs::path& target) {
    std::error_code ec;
    for (fs::directory_iterator entry(FolderOf(target), ec), end; !ec && entry != end;
         entry.increment(ec)) {
        const std::optional<std::uint64_t> writer =
            SiblingTempWriter(target, entry->path().filename());
        std::error_code kind;
        if (writer && entry->is_regular_file(kind) && !entry->is_symlink(kind) &&
            !ProcessMayBeRunning(*writer)) {
            std::error_code ignored; // one that cannot go now goes with a later write
            fs::remove(entry->path(), ignored);
        }
    }
}

} // namespace ternak
