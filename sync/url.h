#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ternak::sync {

// An absolute http or https address, taken apart. The scheme and host are lower case and the
// port is always given, so that two addresses of one server compare equal.
struct Url {
    std::string scheme;
    std::string host; // an IPv6 address without its brackets
    int port = 0;
    std::string path; // percent-encoded, starting with "/"
    std::string query;

    // "host:port", as the user is told of the server (never a password: an address holding one
    // is refused).
    std::string Server() const;
    // scheme://host:port followed by the path and the query.
    std::string Text() const;

    friend bool operator==(const Url&, const Url&) = default;
};

// The address, or nothing when it is not an absolute http or https address. One holding a user
// name or password is taken apart with `hasUserInfo` set, so the caller can refuse it.
struct ParsedUrl {
    Url url;
    bool hasUserInfo = false;
};
std::optional<ParsedUrl> ParseUrl(std::string_view text);

// The address a request may go to. Raises Error AddressWithCredentials for one holding a user
// name or password, without repeating it (a password in it is never shown), and
// UnsupportedServerAddress for one that is not an absolute http or https address.
Url CheckedUrl(const std::string& text);

// Whether both name the same scheme, host and port: credentials go nowhere else.
bool SameServer(const Url& a, const Url& b);

// A reference from a reply (an href or a Location) resolved against the address it came with:
// a full address, an absolute path or a relative one. Nothing when it is none of those.
std::optional<Url> Resolve(const Url& base, std::string_view reference);

// Every byte but the unreserved ones (letters, digits, "-._~") as %XX.
std::string PercentEncode(std::string_view text);

// A path in one spelling, so that hrefs the server spells differently compare equal: each
// segment decoded and encoded again as PercentEncode does. "%2F" stays inside its segment.
std::string CanonicalPath(std::string_view path);

} // namespace ternak::sync
