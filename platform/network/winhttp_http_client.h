#pragma once

#include "platform/network/http_clients.h"
#include "sync/url.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace ternak::platform {

// HttpClient over WinHTTP: http and https only, the certificate and the host name checked by the
// system, basic or digest authentication. One session for the client's whole life, which keeps
// its connections open between requests, so a sync pays for one handshake per server.
//
// A CA file is refused (Error CaFileUnsupported): WinHTTP checks the chain against the system's
// store before a request goes out, and checking it against a file instead would mean sending the
// request, credentials and all, before the check.
class WinHttpClient final : public sync::HttpClient {
public:
    explicit WinHttpClient(HttpCredentials credentials, HttpClientOptions options = {});
    ~WinHttpClient() override;
    WinHttpClient(const WinHttpClient&) = delete;
    WinHttpClient& operator=(const WinHttpClient&) = delete;

    sync::HttpResponse Send(const sync::HttpRequest& request) override;
    const std::string& User() const override { return credentials_.user; }

private:
    struct Handle;
    enum class Auth { None, Basic, DigestIfAsked };
    struct Exchanged {
        sync::HttpResponse response;
        // The authentication schemes a 401 offers.
        unsigned long schemes = 0;
    };

    sync::HttpResponse SendOnce(const sync::HttpRequest& request, const sync::Url& url);
    // One request and its reply, with the credentials as `auth` says.
    Exchanged Exchange(const sync::Url& url, const sync::HttpRequest& request, Auth auth);
    void* Connection(const sync::Url& url);

    HttpCredentials credentials_;
    HttpClientOptions options_;
    std::unique_ptr<Handle> session_;
    // One connection handle per server (host:port).
    std::map<std::string, std::unique_ptr<Handle>> connections_;
    // The servers that took basic authentication: they get the credentials with every request.
    std::set<std::string> basicServers_;
    // The servers asked (without a body) what authentication they want.
    std::set<std::string> probedServers_;
};

} // namespace ternak::platform
