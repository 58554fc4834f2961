#include "common/files.h"

#include "common/errors.h"

#include <filesystem>
#include <fstream>

namespace ternak {

std::filesystem::path FsPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::filesystem::path ReplacedPath(const std::string& path) {
    std::filesystem::path target = FsPath(path);
    std::error_code ec;
    if (std::filesystem::is_symlink(target, ec)) {
        std::filesystem::path resolved = std::filesystem::canonical(target, ec);
        if (!ec) {
            return resolved;
        }
    }
    return target;
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(FsPath(path), ec);
}

std::string ReadWholeFile(const std::string& path) {
    const auto openError = [&] { return FileError("Unable to open file " + Quoted(path)); };
    std::error_code ec;
    if (path.empty() || std::filesystem::is_directory(FsPath(path), ec)) {
        throw openError();
    }
    std::ifstream in(FsPath(path), std::ios::binary | std::ios::ate);
    if (!in) {
        throw openError();
    }
    // One read of the whole size: wallpapers run to a hundred megabytes.
    const std::streamoff size = in.tellg();
    std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad() || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        throw openError();
    }
    return bytes;
}

} // namespace ternak
