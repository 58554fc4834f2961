#pragma once

#include "sync/http_client.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace ternak::platform {

struct HttpCredentials {
    std::string user;
    std::string password;
};

struct HttpClientOptions {
    // A CA bundle for a server whose certificate the system does not trust (a self-signed one);
    // empty for the system's. Verification itself is never turned off.
    std::string caFile;
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(15)};
    // A reply that sends nothing for this long counts as a dead server.
    std::chrono::milliseconds stallTimeout{std::chrono::seconds(30)};
    std::size_t maxResponseBytes = std::size_t{256} << 20;
    // Redirects are followed only to the same scheme, host and port, at most this many times;
    // one to another server comes back as the 3xx response, and no credentials go there.
    int maxRedirects = 5;
};

// The system's HTTP client: libcurl on Linux, WinHTTP on Windows. http and https only, the
// server's certificate and host name checked, basic or digest authentication, one connection
// kept for the client's life.
std::unique_ptr<sync::HttpClient> MakeHttpClient(HttpCredentials credentials,
                                                 HttpClientOptions options = {});

} // namespace ternak::platform
