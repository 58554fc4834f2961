/*
 * Converts paths, finds the file behind a chain of links, reads whole files, creates folders and
 * assembles copied content in memory. ContentPatcher::WriteAt checks the bounds and leaves the
 * writing to a subclass; the one here, MemoryPatcher, works on the buffer that ContentInMemory has
 * filled from the source.
 */
#include "common/files.h"

#include "common/errors.h"
#include "common/file_reader.h"
#include "common/trusted_link.h"

#include <filesystem>
#include <vector>

namespace ternak {

namespace fs = std::filesystem;

namespace {

// Patches a content held in memory.
class MemoryPatcher final : public ContentPatcher {
public:
    explicit MemoryPatcher(std::string& content)
        : ContentPatcher(content.size()), content_(content) {}

private:
    // Each piece replaces exactly as many bytes as it has, so the content keeps the size that
    // WriteAt checks against.
    void Write(std::uint64_t offset, std::span<const std::string_view> pieces) override {
        for (std::string_view piece : pieces) {
            content_.replace(static_cast<std::size_t>(offset), piece.size(), piece);
            offset += piece.size();
        }
    }

    std::string& content_;
};

} // namespace

fs::path FsPath(const std::string& utf8) {
    // The char8_t string makes the path read the bytes as UTF-8, whatever the system's narrow
    // encoding is.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

fs::path ReplacedPath(const std::string& path) {
    // As many links as the system follows in one path before it gives up.
    constexpr int MaxLinks = 40;
    fs::path target = FsPath(path);
    std::error_code ec;
    // One link at a time, so that each is checked before it is followed. A loop of links ends at
    // the limit with a link still as the result, which the caller has to expect.
    for (int link = 0; link < MaxLinks && fs::is_symlink(target, ec); ++link) {
        if (!MayWriteThroughLink(target)) {
            throw FileError(MessageId::LinkOfAnotherUser, {path, target.string()});
        }
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) {
            break;
        }
        // A relative link counts from the folder that holds it: /a/b pointing to c/d leads to
        // /a/c/d.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(FsPath(path), ec);
}

std::string ReadWholeFile(const std::string& path) {
    return ReadWholeFile(FileReader(path));
}

std::string ReadWholeFile(const FileReader& file) {
    // One read of the whole size: wallpapers run to a hundred megabytes.
    std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
    // Fails when the file has shrunk since it was opened; bytes added since then are not read.
    if (!file.ReadAt(0, bytes.data(), bytes.size())) {
        throw FileError(MessageId::CannotOpenFile, {file.Path()});
    }
    return bytes;
}

void CreateFolders(const std::string& folder) {
    fs::path wanted = FsPath(folder);
    if (!wanted.has_filename()) {
        wanted = wanted.parent_path(); // the final separator
    }
    std::error_code ec;
    if (folder.empty() || fs::is_directory(wanted, ec)) {
        return;
    }
    // The missing folders from the top down, each closed to other users as it is made.
    std::vector<fs::path> missing;
    // For a/b/c where only a exists, this collects a/b/c and then a/b; the loop below makes them
    // in reverse.
    for (fs::path at = wanted; !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
        missing.push_back(at);
        // A root is its own parent, so a missing one would otherwise repeat forever.
        if (at == at.parent_path()) {
            break;
        }
    }
    ec.clear();
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        // False without an error when the folder has appeared in the meantime; its permissions are
        // then left alone.
        if (fs::create_directory(*at, ec)) {
            fs::permissions(*at, fs::perms::owner_all, fs::perm_options::replace, ec);
        }
        if (ec) {
            throw FileError(MessageId::CannotCreateFolder, {folder});
        }
    }
}

void ContentPatcher::WriteAt(std::uint64_t offset, std::span<const std::string_view> pieces) {
    std::uint64_t end = offset;
    for (std::string_view piece : pieces) {
        end += piece.size();
    }
    // The offset is checked by itself because the sum can wrap: 2^64 - 1 plus two bytes gives an
    // end of 1. Checking all pieces first means that a patch reaching too far writes nothing.
    if (offset > contentSize_ || end > contentSize_) {
        throw Error(MessageId::PatchBeyondEnd);
    }
    Write(offset, pieces);
}

FileError SourceChangedError(const FileReader& source) {
    return FileError(MessageId::ChangedWhileRead, {source.Path()});
}

std::string ContentInMemory(const CopiedContent& content) {
    std::string bytes(content.head);
    // A head of 10 bytes and a size of 100 make 110 bytes, with the source's part starting at
    // index 10.
    bytes.resize(content.head.size() + static_cast<std::size_t>(content.size));
    if (!content.source.ReadAt(content.offset, bytes.data() + content.head.size(),
                               static_cast<std::size_t>(content.size))) {
        throw SourceChangedError(content.source);
    }
    if (content.patch) {
        MemoryPatcher patcher(bytes);
        content.patch(patcher);
    }
    // Checked after the patch, which may read the source too, so that a change during either is
    // noticed.
    if (!content.source.Unchanged()) {
        throw SourceChangedError(content.source);
    }
    return bytes;
}

} // namespace ternak
