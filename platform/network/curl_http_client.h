#pragma once

#include "sync/http_client.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace ternak::platform {

struct HttpCredentials {
    std::string user;
    std::string password;
};

struct CurlHttpOptions {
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

// HttpClient over libcurl: http and https only, the certificate and the host name checked, basic
// or digest authentication. One connection is kept open for the client's whole life, so a sync
// pays for one handshake.
class CurlHttpClient final : public sync::HttpClient {
public:
    explicit CurlHttpClient(HttpCredentials credentials, CurlHttpOptions options = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    sync::HttpResponse Send(const sync::HttpRequest& request) override;
    const std::string& User() const override { return credentials_.user; }

private:
    struct Handle;

    sync::HttpResponse SendOnce(const sync::HttpRequest& request, const std::string& server);

    HttpCredentials credentials_;
    CurlHttpOptions options_;
    std::unique_ptr<Handle> handle_;
    // The authentication each server (host:port) asked for.
    std::map<std::string, unsigned long> authentication_;
};

} // namespace ternak::platform
