#pragma once

#include "platform/network/http_clients.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace ternak::platform {

// HttpClient over libcurl: http and https only, the certificate and the host name checked, basic
// or digest authentication. One connection is kept open for the client's whole life, so a sync
// pays for one handshake.
class CurlHttpClient final : public sync::HttpClient {
public:
    explicit CurlHttpClient(HttpCredentials credentials, HttpClientOptions options = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    sync::HttpResponse Send(const sync::HttpRequest& request) override;
    const std::string& User() const override { return credentials_.user; }

private:
    struct Handle;

    sync::HttpResponse SendOnce(const sync::HttpRequest& request, const std::string& server);

    HttpCredentials credentials_;
    HttpClientOptions options_;
    std::unique_ptr<Handle> handle_;
    // The authentication each server (host:port) asked for.
    std::map<std::string, unsigned long> authentication_;
};

} // namespace ternak::platform
