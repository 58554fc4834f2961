/*
 * Takes http and https addresses apart and brings them into a form that can be compared as plain
 * strings. ParseUrl does the splitting, both for CheckedUrl, which raises an Error for an address
 * it refuses, and for Resolve, which returns nothing instead. Both take dot segments out of paths
 * but leave percent escapes as they are; CanonicalPath is the separate step that evens those out.
 */
#include "sync/url.h"

#include "common/errors.h"

#include <charconv>
#include <cstddef>
#include <utility>
#include <vector>

namespace ternak::sync {
namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerText(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = Lower(c);
    }
    return lower;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Gives 0 to 15, or -1 for a character that is no hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = Lower(c);
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// A malformed escape ("%G1", a lone "%") is kept as it is.
std::string PercentDecode(std::string_view text) {
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Both digits must lie inside the text: "%41" passes with 0 + 2 < 3 and gives 4 * 16 + 1 =
        // 65, an "A", while "%4" stays as written.
        if (text[at] == '%' && at + 2 < text.size() && HexValue(text[at + 1]) >= 0 &&
            HexValue(text[at + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[at + 1]) * 16 + HexValue(text[at + 2]));
            at += 2;
        } else {
            decoded += text[at];
        }
    }
    return decoded;
}

bool HasControlOrSpace(std::string_view text) {
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control characters, so UTF-8 text would be refused.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            return true;
        }
    }
    return false;
}

// "." and ".." segments taken out, as RFC 3986 does when it resolves.
std::string RemoveDotSegments(std::string_view path) {
    std::vector<std::string_view> kept;
    bool trailingSlash = false;
    // Position 0 is the leading "/", which the path must have; on an empty path substr would
    // throw.
    std::size_t start = 1;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment = path.substr(start, slash - start);
        const bool last = slash == std::string_view::npos;
        trailingSlash = false;
        if (segment == ".") {
            trailingSlash = last;
        } else if (segment == "..") {
            // A ".." at the root has nothing to take away and is dropped: "/a/../../b" gives "/b".
            if (!kept.empty()) {
                kept.pop_back();
            }
            trailingSlash = last;
        } else {
            // Empty segments are kept too: "/a//b" stays as it is, and the empty last segment of
            // "/a/" writes its final slash back.
            kept.push_back(segment);
        }
        if (last) {
            break;
        }
        start = slash + 1;
    }
    std::string result;
    for (const std::string_view segment : kept) {
        result += '/';
        result += segment;
    }
    // A path ending in a dot segment keeps its closing slash: "/a/b/.." gives "/a/".
    if (trailingSlash || result.empty()) {
        result += '/';
    }
    return result;
}

std::pair<std::string, std::string> SplitQuery(std::string_view pathAndQuery) {
    // The fragment is cut first, since a "?" behind the "#" belongs to it: "/a#b?c" has no query.
    const std::size_t fragment = pathAndQuery.find('#');
    pathAndQuery = pathAndQuery.substr(0, fragment);
    const std::size_t query = pathAndQuery.find('?');
    if (query == std::string_view::npos) {
        return {std::string(pathAndQuery), {}};
    }
    return {std::string(pathAndQuery.substr(0, query)),
            std::string(pathAndQuery.substr(query + 1))};
}

} // namespace

std::string Url::Server() const {
    // A host with a colon is an IPv6 address and needs its brackets back to keep the port apart:
    // "[::1]:443".
    const std::string name = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return name + ":" + std::to_string(port);
}

std::string Url::Text() const {
    std::string text = scheme + "://" + Server() + path;
    if (!query.empty()) {
        text += "?" + query;
    }
    return text;
}

std::optional<ParsedUrl> ParseUrl(std::string_view text) {
    if (HasControlOrSpace(text)) {
        return std::nullopt;
    }
    const std::size_t colon = text.find("://");
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    ParsedUrl parsed;
    Url& url = parsed.url;
    url.scheme = LowerText(text.substr(0, colon));
    if (url.scheme != "http" && url.scheme != "https") {
        return std::nullopt;
    }
    std::string_view rest = text.substr(colon + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view pathAndQuery =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    // The last "@" ends the user info, even if that holds another one. Only the fact that there
    // was some is kept.
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        parsed.hasUserInfo = true;
        authority = authority.substr(at + 1);
    }
    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        url.host = LowerText(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return std::nullopt;
            }
            portText = after.substr(1);
        }
    } else {
        const std::size_t portColon = authority.find(':');
        url.host = LowerText(authority.substr(0, portColon));
        if (portColon != std::string_view::npos) {
            portText = authority.substr(portColon + 1);
        }
    }
    if (url.host.empty() || url.host.find_first_of("[]@") != std::string::npos) {
        return std::nullopt;
    }
    url.port = url.scheme == "https" ? 443 : 80;
    if (!portText.empty()) {
        int port = 0;
        const auto [end, error] =
            std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // from_chars stops without an error at the first character that is no digit, so the end is
        // checked as well: "80x" reads as 80 but is refused.
        if (error != std::errc{} || end != portText.data() + portText.size() || port < 1 ||
            port > 65535) {
            return std::nullopt;
        }
        url.port = port;
    }
    auto [path, query] = SplitQuery(pathAndQuery);
    url.path = path.empty() ? "/" : RemoveDotSegments(path);
    url.query = std::move(query);
    return parsed;
}

bool SameServer(const Url& a, const Url& b) {
    return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

std::optional<Url> Resolve(const Url& base, std::string_view reference) {
    if (HasControlOrSpace(reference)) {
        return std::nullopt;
    }
    if (reference.find("://") != std::string_view::npos &&
        reference.find("://") < reference.find_first_of("/?#")) {
        const std::optional<ParsedUrl> parsed = ParseUrl(reference);
        if (!parsed || parsed->hasUserInfo) {
            return std::nullopt;
        }
        return parsed->url;
    }
    if (reference.starts_with("//")) {
        return Resolve(base, base.scheme + ":" + std::string(reference));
    }
    Url url = base;
    auto [path, query] = SplitQuery(reference);
    if (path.empty()) {
        // "?a=1" replaces the base's query, while an empty reference or a bare "#x" keeps it.
        url.query = query.empty() ? base.query : query;
        return url;
    }
    if (path.front() != '/') {
        // What follows the last "/" of the base path gives way: "b.ics" on "/cal/a.ics" gives
        // "/cal/b.ics".
        path = base.path.substr(0, base.path.rfind('/') + 1) + path;
    }
    url.path = RemoveDotSegments(path);
    url.query = std::move(query);
    return url;
}

std::string PercentEncode(std::string_view text) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += Digits[byte >> 4];
            encoded += Digits[byte & 0x0f];
        }
    }
    return encoded;
}

std::string CanonicalPath(std::string_view path) {
    std::string canonical;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment = path.substr(start, slash - start);
        // Decoding first keeps escapes from being escaped twice: "%7euser" and "~user" both give
        // "~user". The path is already cut at its raw slashes, so a decoded "/" is written as
        // "%2F" again and running this twice changes nothing.
        canonical += PercentEncode(PercentDecode(segment));
        if (slash == std::string_view::npos) {
            break;
        }
        canonical += '/';
        start = slash + 1;
    }
    return canonical;
}

Url CheckedUrl(const std::string& text) {
    const std::optional<ParsedUrl> parsed = ParseUrl(text);
    if (text.find('@') != std::string::npos && (!parsed || parsed->hasUserInfo)) {
        throw Error(MessageId::AddressWithCredentials);
    }
    if (!parsed) {
        throw Error(MessageId::UnsupportedServerAddress, {text});
    }
    return parsed->url;
}

} // namespace ternak::sync
