#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ternak::sync {

struct NetrcLogin {
    std::string user;
    std::string password;

    friend bool operator==(const NetrcLogin&, const NetrcLogin&) = default;
};

// The login a .netrc text gives for the host, as ftp and curl read it: the first "machine" entry
// of that host, else the "default" entry; with a user named, only an entry for that user (or one
// naming none). Nothing without a password.
std::optional<NetrcLogin> FindNetrcLogin(std::string_view text, std::string_view host,
                                         std::string_view user);

} // namespace ternak::sync
