#pragma once

#include <optional>
#include <string>

namespace ternak::platform {

// The system's keyring: the Secret Service (through libsecret) on Linux, the Credential Manager on
// Windows. The sync's password is kept there under the server's address and the user's name,
// never in the program's folder.

// The password kept for the user at that address; nothing when there is none, or no keyring to
// ask (no session bus, no Secret Service): sync then goes on without one.
std::optional<std::string> StoredPassword(const std::string& address, const std::string& user);

// Keeps the password for the user at that address, in place of any kept before. Raises Error
// PasswordNotStored saying why when the keyring cannot keep it.
void StorePassword(const std::string& address, const std::string& user,
                   const std::string& password);

} // namespace ternak::platform
