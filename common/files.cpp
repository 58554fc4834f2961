#include "common/files.h"

#include "common/errors.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ternak {

std::filesystem::path FsPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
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
    std::ifstream in(FsPath(path), std::ios::binary);
    if (!in) {
        throw openError();
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        throw openError();
    }
    return bytes;
}

} // namespace ternak
