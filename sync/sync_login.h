#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ternak::sync {

struct SyncLogin {
    std::string user;
    std::string password;

    friend bool operator==(const SyncLogin&, const SyncLogin&) = default;
};

// Where the sync's password may come from, in this order; none is ever the program's folder.
struct PasswordSources {
    // TERNAK_SYNC_PASSWORD, for scripts.
    std::optional<std::string> environment;
    // The system's keyring, asked for the address and user.
    std::function<std::optional<std::string>(const std::string& address, const std::string& user)>
        keyring;
    // A .netrc file; empty for none.
    std::string netrcPath;
};

// The user and password to sign in to the collection at `address` with. The first source that
// has a password gives it; .netrc may name the user too where none is set. Without any, the user
// signs in with no password, or not at all without a user. Raises FileError for a .netrc that is
// there but cannot be read.
SyncLogin FindSyncLogin(const std::string& address, const std::string& user,
                        const PasswordSources& sources);

} // namespace ternak::sync
