#pragma once

#include <cstdint>
#include <string>

namespace ternak::platform {

// The user this program runs as, as a text fit for a name the system keeps per user.
std::string CurrentUserKey();

// Whether the process at the other end of a connected local socket runs as the same user.
bool LocalPeerIsCurrentUser(std::intptr_t socketDescriptor);

} // namespace ternak::platform
