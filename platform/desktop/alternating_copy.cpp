#include "platform/desktop/alternating_copy.h"

#include "common/files.h"

#include <chrono>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

namespace ternak::platform {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

fs::path CopyPath(const fs::path& picture, char slot) {
    const std::string name =
        Utf8(picture.stem()) + ".wallpaper-" + slot + Utf8(picture.extension());
    return picture.parent_path() / FsPath("." + name);
}

} // namespace

std::string AlternatingCopy(const std::string& picturePath) {
    // Desktops do not share our working folder.
    const fs::path picture = fs::absolute(FsPath(picturePath));
    const fs::path a = CopyPath(picture, 'a');
    const fs::path b = CopyPath(picture, 'b');
    // The copy written last is the newer one; a missing copy gives the earliest time. The
    // desktop may still read the other one until it is told, so neither is ever removed.
    std::error_code ec;
    const fs::file_time_type aTime = fs::last_write_time(a, ec);
    const fs::file_time_type bTime = fs::last_write_time(b, ec);
    const bool writeB = aTime > bTime;
    const fs::path& target = writeB ? b : a;
    const fs::file_time_type otherTime = writeB ? aTime : bTime;

    const std::string bytes = ReadWholeFile(picturePath);
    const std::string_view piece = bytes;
    WriteFileAtomically(Utf8(target), std::span(&piece, 1), Durability::ReplaceOnly);
    // The file system's clock ticks only every few milliseconds: two copies in one tick would
    // tie, and the next call would write the same copy again.
    if (fs::last_write_time(target, ec) <= otherTime) {
        fs::last_write_time(target, otherTime + std::chrono::seconds(1), ec);
    }
    return Utf8(target);
}

} // namespace ternak::platform
