/*
 * Tells users apart by numeric id, comparing this process's real id with the credentials the
 * kernel holds for the socket's peer. A failed or short answer counts as another user.
 */
#include "platform/system/local_user.h"

#include <sys/socket.h>
#include <unistd.h>

namespace ternak::platform {

std::string CurrentUserKey() {
    return std::to_string(getuid());
}

bool LocalPeerIsCurrentUser(std::intptr_t socketDescriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) ==
               0 &&
           size == sizeof peer && peer.uid == getuid();
}

} // namespace ternak::platform
