/*
 * Keeps notices in one file between runs: Add rewrites it with another paragraph, Take reads and
 * removes it.
 */
#include "program/next_start_notice.h"

#include "common/files.h"

#include <system_error>

namespace ternak::program {

void NextStartNotice::Add(const std::string& text) const {
    std::string kept = IsRegularFile(path_) ? ReadWholeFile(path_) + "\n\n" : std::string();
    WriteFileAtomically(path_, kept + text);
}

std::optional<std::string> NextStartNotice::Take() const {
    if (!IsRegularFile(path_)) {
        return std::nullopt;
    }
    std::string text = ReadWholeFile(path_);
    std::error_code ec;
    // Removed before the text is returned, so no notice is shown while its file stays.
    if (!std::filesystem::remove(FsPath(path_), ec)) {
        throw FileError(MessageId::CannotRemoveFile, {path_});
    }
    return text;
}

} // namespace ternak::program
