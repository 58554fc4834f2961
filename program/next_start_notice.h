#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ternak::program {

// Beside the settings and event files while it holds something to tell.
inline constexpr std::string_view NextStartNoticeFileName = "ternak.notice";

// What the program could not tell the user when it happened, because the session was ending and
// nobody would have seen a message: kept in a file until the next start shows it, once.
class NextStartNotice {
public:
    // `appDir` ends with its separator.
    explicit NextStartNotice(const std::string& appDir)
        : path_(appDir + std::string(NextStartNoticeFileName)) {}

    // One more paragraph for the next start. Raises FileError.
    void Add(const std::string& text) const;
    // Everything kept, taken out of the file; nothing when nothing is kept. Raises FileError when
    // the file cannot be read or removed: what stayed would be told again at every start.
    std::optional<std::string> Take() const;

private:
    std::string path_;
};

} // namespace ternak::program
