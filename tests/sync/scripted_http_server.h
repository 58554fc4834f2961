#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ternak::testing {

struct ScriptedRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name, whatever its case; empty when there is none.
    std::string Header(const std::string& name) const;
};

// The connection a handler answers on: it may answer in pieces, wait between them, or hang up.
class ScriptedConnection {
public:
    explicit ScriptedConnection(int fd) : fd_(fd) {}
    void Send(const std::string& bytes);
    void Close() { closed_ = true; }
    // Waits until the client hangs up, at most `limit`; whether it did.
    bool WaitForHangUp(std::chrono::milliseconds limit);
    bool Closed() const { return closed_; }

private:
    int fd_;
    bool closed_ = false;
};

// An HTTP/1.1 server on 127.0.0.1 whose answers a test writes, for what real servers never
// send: huge or broken replies, redirects, stalls. It takes one connection at a time and keeps
// it open between requests (keep-alive) until the client or the handler closes it.
class ScriptedHttpServer {
public:
    using Handler = std::function<void(const ScriptedRequest&, ScriptedConnection&)>;

    // A greeting is sent as soon as a client connects, which is then hung up on: the answer of
    // a server that speaks another protocol.
    explicit ScriptedHttpServer(Handler handler, std::string greeting = {});
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<ScriptedRequest> Requests() const;
    int Connections() const { return connections_; }

private:
    void Serve();
    void ServeConnection(int fd);

    Handler handler_;
    std::string greeting_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<ScriptedRequest> requests_;
    std::thread thread_;
};

// A whole response with its Content-Length.
std::string HttpReply(int status, const std::string& body,
                      const std::vector<std::pair<std::string, std::string>>& headers = {});

} // namespace ternak::testing
