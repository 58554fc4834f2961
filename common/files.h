#pragma once

#include "common/errors.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace ternak {

class FileReader;

// Whole-file access for the program's own files. Paths are UTF-8.

std::filesystem::path FsPath(const std::string& utf8);

// The file whose content WriteFileAtomically replaces: a symbolic link, or a chain of them, keeps
// pointing at its file, also at one that does not exist yet. Raises FileError for a link that
// another user may have planted (MayWriteThroughLink): nothing is written through it.
std::filesystem::path ReplacedPath(const std::string& path);

bool IsRegularFile(const std::string& path);

// The file's bytes. Raises FileError "Unable to open file "<path>"" when it cannot be read or is
// no regular file.
std::string ReadWholeFile(const std::string& path);
// The bytes of a file already open, whose size the caller may have looked at first.
std::string ReadWholeFile(const FileReader& file);

// Creates the folder with every missing folder above it, each open to its owner alone: they hold
// the user's own files. Raises FileError "Could not create directory "<folder>"" when one cannot
// be made. A file where the folder should be is left to the write that follows, which names it.
void CreateFolders(const std::string& folder);

// Replaces the file's content so that a crash, a full disk or a short write never leaves it
// half written: the bytes go to a temporary file in the same folder, reach the disk, and only
// then take the file's place. On failure the old file is untouched and FileError is raised:
// "Unable to create file "<path>"" when the file cannot be created or replaced,
// "Stream write error" when the bytes cannot all be written. The file's content may come in
// pieces, written one after the other.
//
// Only a regular file is replaced: a folder, a device, a FIFO or a socket at the path stays as it
// is and the write fails. The replaced file keeps its permission bits, owner and group; a file
// that root makes anew in another user's folder goes to that user. A file that may be written in
// a folder that may not is rewritten in place instead, as the folder leaves no other way.
// Temporary files that killed writers of the same file left in the folder are removed.
//
// A Durable write also waits until the content is on the disk, so that it survives a power
// failure; the user's settings and events are written so. A picture that is made afresh every
// hour only needs readers never to see half of it.
enum class Durability { Durable, ReplaceOnly };

void WriteFileAtomically(const std::string& path, std::span<const std::string_view> pieces,
                         Durability durability = Durability::Durable);
inline void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    WriteFileAtomically(path, std::span(&bytes, 1));
}

// Writes bytes over part of a file's new content, counting from its start.
class ContentPatcher {
public:
    // Raises Error when the pieces reach beyond the content's end.
    void WriteAt(std::uint64_t offset, std::span<const std::string_view> pieces);

protected:
    explicit ContentPatcher(std::uint64_t contentSize) : contentSize_(contentSize) {}
    ~ContentPatcher() = default;

private:
    virtual void Write(std::uint64_t offset, std::span<const std::string_view> pieces) = 0;

    std::uint64_t contentSize_;
};

// A new content made mostly of another file's bytes: `head`, then `size` bytes of `source` from
// `offset`, then whatever `patch` writes over them. Where the system can copy between files
// itself, the bytes do not pass through the program, and `patch` runs on the calling thread
// while they are copied: what differs is worked out in the time the copy takes anyway. The
// source may be read until `patch` returns; it is closed before the new content takes the
// file's place, which it may be itself.
struct CopiedContent {
    std::string_view head;
    FileReader& source;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::function<void(ContentPatcher&)> patch;
};

// Replaces the file's content with the copied content, as the write above does and with its
// errors. Raises what `patch` raises, and FileError "<source> changed while it was read" when
// the source ends early, or its size or the time of its last write is not what it was when it was
// opened: the new content would mix two versions of it.
void WriteFileAtomically(const std::string& path, const CopiedContent& content,
                         Durability durability = Durability::Durable);

// The copied content in memory, patched, for where it is written whole. Raises as above.
std::string ContentInMemory(const CopiedContent& content);

// The error for a source that changed while it was read.
FileError SourceChangedError(const FileReader& source);

} // namespace ternak
