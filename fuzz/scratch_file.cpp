/*
 * Gives fuzz targets real files on disk for code that opens paths. The first ScratchPath call
 * makes the folder and later calls reuse it, so writing a name again replaces the previous input.
 */
#include "scratch_file.h"

#include "invariant.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace ternak::fuzz {
namespace {

namespace fs = std::filesystem;

fs::path ScratchBase() {
    if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir != nullptr && *tmpdir != '\0') {
        return tmpdir;
    }
    std::error_code ec;
    return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::path("/tmp");
}

// One folder per process, so that parallel fuzzing jobs never share a file.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp writes the chosen letters over the X's in place, so it needs a mutable string,
        // and path_ can be set only afterwards.
        std::string pattern = (ScratchBase() / "ternak-fuzz-XXXXXX").string();
        Require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be created");
        path_ = pattern;
    }
    ~ScratchFolder() {
        // With an error code, a failed removal can't throw out of the destructor, which would
        // terminate the process.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

std::string ScratchPath(const std::string& name) {
    static const ScratchFolder folder;
    return (folder.Path() / name).string();
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
    const std::string path = ScratchPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches a write that fails only then.
    out.close();
    Require(out.good(), "the scratch file is written");
    return path;
}

} // namespace ternak::fuzz
