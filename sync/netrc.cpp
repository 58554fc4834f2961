/*
 * Finds a login in the text of a netrc file. Tokens cuts the text into words, Entries groups them
 * into one record per machine or default, and FindNetrcLogin picks the first record that fits and
 * has a password. The text is parsed anew on each pass, and nothing is kept between calls.
 */
#include "sync/netrc.h"

#include <vector>

namespace ternak::sync {
namespace {

// The text's tokens: words parted by blanks, or quoted with backslash escapes. A line that starts
// with "#" is a comment, and a macro's definition ("macdef NAME", up to the next empty line) no
// part of a login: both are left out.
std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (at < text.size()) {
        if (blank(text[at])) {
            ++at;
            continue;
        }
        // Only a "#" in a line's first column starts a comment, so a password such as ab#1 stays
        // whole.
        if (text[at] == '#' && (at == 0 || text[at - 1] == '\n')) {
            const std::size_t end = text.find('\n', at);
            at = end == std::string_view::npos ? text.size() : end;
            continue;
        }
        std::string token;
        if (text[at] == '"') {
            // A backslash is dropped and the character after it taken as it is, so "a\"b" gives
            // a"b. Without a closing quote the token runs to the end of the text.
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                if (text[at] == '\\' && at + 1 < text.size()) {
                    ++at;
                }
                token += text[at];
            }
            ++at;
        } else {
            for (; at < text.size() && !blank(text[at]); ++at) {
                token += text[at];
            }
        }
        // The token just read is the macro's name: it is dropped together with the "macdef" before
        // it, and reading resumes after the empty line.
        if (!tokens.empty() && tokens.back() == "macdef") {
            const std::size_t end = text.find("\n\n", at);
            at = end == std::string_view::npos ? text.size() : end + 2;
            tokens.pop_back();
            continue;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

struct Entry {
    bool isDefault = false;
    std::string machine;
    std::string login;
    // Optional, so that an empty password differs from none given.
    std::optional<std::string> password;
};

std::vector<Entry> Entries(std::string_view text) {
    const std::vector<std::string> tokens = Tokens(text);
    std::vector<Entry> entries;
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        const std::string& token = tokens[at];
        const bool hasValue = at + 1 < tokens.size();
        if (token == "default") {
            entries.push_back({true, "", "", std::nullopt});
        } else if (token == "machine" && hasValue) {
            // Stepping over the value here keeps a machine called "login" from being read as a
            // keyword.
            entries.push_back({false, tokens[++at], "", std::nullopt});
        } else if (entries.empty() || !hasValue) {
            // Passes over keywords that come before the first entry or lack a value at the end of
            // the text.
            continue;
        } else if (token == "login") {
            entries.back().login = tokens[++at];
        } else if (token == "password") {
            entries.back().password = tokens[++at];
        } else if (token == "account") {
            ++at;
        }
    }
    return entries;
}

} // namespace

std::optional<NetrcLogin> FindNetrcLogin(std::string_view text, std::string_view host,
                                         std::string_view user) {
    // Machine entries are all tried before the default one, wherever that stands in the text.
    for (const bool wantDefault : {false, true}) {
        for (const Entry& entry : Entries(text)) {
            const bool forHost = wantDefault ? entry.isDefault : entry.machine == host;
            // An empty user accepts any login, and an entry without a login accepts any user,
            // whose name is then returned with the password.
            const bool forUser = user.empty() || entry.login.empty() || entry.login == user;
            if (forHost && forUser && entry.password) {
                return NetrcLogin{entry.login.empty() ? std::string(user) : entry.login,
                                  *entry.password};
            }
        }
    }
    return std::nullopt;
}

} // namespace ternak::sync
