/*
 * Serves HTTP on a loopback port from one background thread, with the answers left to the test's
 * handler. Serve accepts a connection and hands it to ServeConnection, which parses a request,
 * records it and then calls the handler with a ScriptedConnection to write to. Reads wait through
 * WaitReadable, so the thread notices the stop flag that the destructor sets. The recorded
 * requests are shared with the test's thread under a mutex.
 */
#include "sync/scripted_http_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ternak::testing {
namespace {

// Bounds how long an idle wait takes to notice the stop flag.
constexpr int PollMilliseconds = 50;

// Waits until the socket can be read or the server stops; false when it stops.
bool WaitReadable(int fd, const std::atomic<bool>& stopping) {
    while (!stopping) {
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, PollMilliseconds);
        if (ready > 0) {
            return true;
        }
        // A timeout or an interrupted poll goes round again to look at the flag; any other error
        // ends the wait as a stop would.
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
    return false;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

} // namespace

std::string ScriptedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            return value;
        }
    }
    return {};
}

void ScriptedConnection::Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (!closed_ && sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // client that has gone into an error; otherwise SIGPIPE would end the whole test process.
        const ssize_t written = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) {
            closed_ = true;
            return;
        }
        sent += static_cast<std::size_t>(written);
    }
}

bool ScriptedConnection::WaitForHangUp(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char byte;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd entry{fd_, POLLIN, 0};
        // A readable socket may hold data or the end of the stream, and only recv tells them
        // apart. MSG_PEEK leaves the data in place for ServeConnection to read as the next
        // request.
        if (poll(&entry, 1, PollMilliseconds) > 0 && recv(fd_, &byte, 1, MSG_PEEK) <= 0) {
            closed_ = true;
            return true;
        }
    }
    return false;
}

ScriptedHttpServer::ScriptedHttpServer(Handler handler, std::string greeting)
    : handler_(std::move(handler)), greeting_(std::move(greeting)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is still zero, so bind picks a free one and getsockname reads it
    // back. Tests running side by side therefore don't compete for a fixed port.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error(std::string("scripted server: ") + std::strerror(errno));
    }
    port_ = ntohs(address.sin_port);
    // Started last, since Serve uses the listener at once. The socket already listens, so a client
    // may connect as soon as the constructor returns.
    thread_ = std::thread([this] { Serve(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
    stopping_ = true;
    // The join comes before the close, because the thread polls the listener until it sees the
    // flag. A handler still running has to return first.
    thread_.join();
    close(listener_);
}

std::vector<ScriptedRequest> ScriptedHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, as the server thread may append meanwhile.
    return requests_;
}

void ScriptedHttpServer::Serve() {
    while (WaitReadable(listener_, stopping_)) {
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        ++connections_;
        // Nothing is read from a greeted client, so it adds to the connection count but not to the
        // requests.
        if (!greeting_.empty()) {
            ScriptedConnection(fd).Send(greeting_);
        } else {
            ServeConnection(fd);
        }
        close(fd);
    }
}

void ScriptedHttpServer::ServeConnection(int fd) {
    // Outlives a single request: bytes received beyond one request's body are the start of the
    // next.
    std::string pending;
    char buffer[65536];
    while (true) {
        // The head, then as much body as Content-Length says.
        std::size_t headEnd;
        while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
            if (!WaitReadable(fd, stopping_)) {
                return;
            }
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return;
            }
            pending.append(buffer, static_cast<std::size_t>(got));
        }
        ScriptedRequest request;
        const std::string head = pending.substr(0, headEnd);
        std::size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const std::size_t space = requestLine.find(' ');
        request.method = requestLine.substr(0, space);
        // The target lies between the first and last spaces. In "GET /a HTTP/1.1" these are at 3
        // and 6, so 6 - 3 - 1 = 2 characters, "/a", are taken.
        request.target = requestLine.substr(space + 1, requestLine.rfind(' ') - space - 1);
        // lineEnd is the line break before the header to be read. The last header has none after
        // it, so next becomes npos; substr then takes the rest of the head and the loop ends.
        while (lineEnd != std::string::npos && lineEnd < head.size()) {
            const std::size_t next = head.find("\r\n", lineEnd + 2);
            const std::string line = head.substr(lineEnd + 2, next - lineEnd - 2);
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                request.headers.emplace_back(line.substr(0, colon),
                                             Trimmed(line.substr(colon + 1)));
            }
            lineEnd = next;
        }
        const std::string lengthText = request.Header("Content-Length");
        const std::size_t length = lengthText.empty() ? 0 : std::stoul(lengthText);
        pending.erase(0, headEnd + 4);
        while (pending.size() < length) {
            if (!WaitReadable(fd, stopping_)) {
                return;
            }
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return;
            }
            pending.append(buffer, static_cast<std::size_t>(got));
        }
        request.body = pending.substr(0, length);
        pending.erase(0, length);
        {
            // Recorded before the handler answers, so a test that has its reply also finds the
            // request. The lock is released before the call, which lets a handler call Requests()
            // without a deadlock.
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        ScriptedConnection connection(fd);
        handler_(request, connection);
        // Set by the handler's Close, a failed Send or a hang-up it waited for. Serve closes the
        // descriptor itself; ScriptedConnection only borrows it.
        if (connection.Closed()) {
            return;
        }
    }
}

// The length counts bytes, not characters: a body of "ж" gives Content-Length: 2.
std::string HttpReply(int status, const std::string& body,
                      const std::vector<std::pair<std::string, std::string>>& headers) {
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " Scripted\r\n";
    for (const auto& [name, value] : headers) {
        reply += name + ": " + value + "\r\n";
    }
    return reply + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace ternak::testing
