#include "platform/desktop/sway_command_word.h"

#include "common/errors.h"

#include <cctype>

namespace ternak::platform {
namespace {

bool PlainForShell(unsigned char byte) {
    return byte >= 0x80 || std::isalnum(byte) ||
           std::string_view("/._-+@").find(static_cast<char>(byte)) != std::string_view::npos;
}

} // namespace

// sway reads the word twice. Its command parser takes a double-quoted word, undoing \\ and \"
// but first replacing its own $variables wherever a "$" has no lone backslash before it; then
// the picture's path is expanded as a shell word (wordexp), which runs what "$(...)" holds. So
// every byte the shell treats specially gets a backslash for the shell, and that backslash is
// doubled for the parser; a "$" keeps a lone backslash, which the parser leaves alone; and a
// backslash of the path is single-quoted for the shell, so that no "\\" ever stands before a
// "$". A line break cannot be escaped for the shell (a backslash before it joins the lines), nor
// can the other control characters pass the parser, so a path with one is refused.
std::string SwayCommandWord(std::string_view path) {
    std::string word = "\"";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            throw Error(MessageId::UnsafeSwayPath, {std::string(path)});
        }
        if (PlainForShell(byte)) {
            word += c;
        } else if (c == '$') {
            word += "\\$";
        } else if (c == '\\') {
            word += R"('\\')";
        } else if (c == '"') {
            word += R"(\\\")";
        } else {
            word += R"(\\)";
            word += c;
        }
    }
    return word + '"';
}

} // namespace ternak::platform
