#pragma once

#include <chrono>

namespace ternak::testing {

// A port on 127.0.0.1 that nothing listens on at the moment of asking: the system's choice for
// a socket bound to port 0, which is closed again. Another process may take it before the
// caller does; the servers' fixtures start again on a new port then.
int FreeLoopbackPort();

// Whether something accepts a connection on 127.0.0.1 at that port.
bool AcceptsConnections(int port);

} // namespace ternak::testing
