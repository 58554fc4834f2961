#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ternak::sync {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;
    std::string url;
    HttpHeaders headers;
    std::string body;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    std::string body;

    // The first header of that name, whatever its case ("ETag", "etag"); empty when there is
    // none.
    std::string Header(std::string_view name) const;
};

// Adds a header line as a reply gives it ("Name: value", blanks around either trimmed); a line
// without a name is left out.
void AddHeaderLine(HttpHeaders& headers, std::string_view line);

// The one way the sync talks to a server. The client is made with the user's credentials and
// keeps its connection between requests. Every HTTP status comes back as a response; what keeps
// a response from coming (no connection, a failed TLS handshake, a server that stops answering,
// a reply beyond the size limit, an address that is not http or https) raises ternak::Error
// naming the server by host and port.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual HttpResponse Send(const HttpRequest& request) = 0;
    // The user the client signs in as, for the messages that name it.
    virtual const std::string& User() const = 0;
};

} // namespace ternak::sync
