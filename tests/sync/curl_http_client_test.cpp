// The libcurl client against scripted servers on 127.0.0.1, for what a real calendar server
// never does: redirects elsewhere, endless or stalled replies, no server at all.

#include "common/errors.h"
#include "platform/network/curl_http_client.h"
#include "sync/loopback.h"
#include "sync/scripted_http_server.h"
#include "sync/sync_test_support.h"

#include <chrono>
#include <functional>

#include <gtest/gtest.h>

namespace ternak::testing {
namespace {

using namespace std::chrono_literals;
using platform::CurlHttpClient;
using platform::HttpClientOptions;
using platform::HttpCredentials;

// Basic authentication as a server asks for it: a challenge, then the credentials.
void AnswerSignedIn(const ScriptedRequest& request, ScriptedConnection& connection,
                    const std::string& reply) {
    if (request.Header("Authorization").empty()) {
        connection.Send(HttpReply(401, "", {{"WWW-Authenticate", R"(Basic realm="cal")"}}));
    } else {
        connection.Send(reply);
    }
}

TEST(CurlHttpClientTest, SendsMethodHeadersAndBodyAndReadsTheReply) {
    ScriptedHttpServer server([](const ScriptedRequest& request, ScriptedConnection& connection) {
        AnswerSignedIn(
            request, connection,
            HttpReply(207, "<reply/>", {{"ETag", R"("v1")"}, {"Content-Type", "application/xml"}}));
    });
    CurlHttpClient client({"alice", "pass:word"});
    const sync::HttpResponse response =
        client.Send({"REPORT", server.Origin() + "/cal/", {{"Depth", "1"}}, "<query/>"});
    EXPECT_EQ(response.status, 207);
    EXPECT_EQ(response.body, "<reply/>");
    EXPECT_EQ(response.Header("etag"), R"("v1")");
    EXPECT_EQ(response.Header("CONTENT-TYPE"), "application/xml");
    EXPECT_EQ(response.Header("Location"), "");

    const std::vector<ScriptedRequest> requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    const ScriptedRequest& last = requests.back();
    EXPECT_EQ(last.method, "REPORT");
    EXPECT_EQ(last.target, "/cal/");
    EXPECT_EQ(last.Header("Depth"), "1");
    EXPECT_EQ(last.body, "<query/>");
    // alice:pass:word
    EXPECT_EQ(last.Header("Authorization"), "Basic YWxpY2U6cGFzczp3b3Jk");
    EXPECT_EQ(last.Header("Expect"), "");
}

TEST(CurlHttpClientTest, KeepsOneConnectionForManyRequests) {
    ScriptedHttpServer server([](const ScriptedRequest& request, ScriptedConnection& connection) {
        AnswerSignedIn(request, connection, HttpReply(request.method == "PUT" ? 201 : 204, ""));
    });
    CurlHttpClient client({"alice", "secret"});
    for (const char* method : {"PUT", "DELETE", "PUT", "PROPFIND"}) {
        const std::string body = std::string(method) == "PUT" ? "BEGIN:VCALENDAR" : "";
        EXPECT_EQ(client.Send({method, server.Origin() + "/cal/x.ics", {}, body}).status,
                  std::string(method) == "PUT" ? 201 : 204);
    }
    EXPECT_EQ(server.Connections(), 1);
    const std::vector<ScriptedRequest> requests = server.Requests();
    // One challenge at first; after it the credentials go with every request.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests.back().method, "PROPFIND");
    EXPECT_EQ(requests.back().body, "");
}

TEST(CurlHttpClientTest, FollowsARedirectOnTheSameServerOnly) {
    ScriptedHttpServer other([](const ScriptedRequest&, ScriptedConnection& connection) {
        connection.Send(HttpReply(200, "other server"));
    });
    const std::string elsewhere = other.Origin() + "/stolen/";
    ScriptedHttpServer server(
        [&elsewhere](const ScriptedRequest& request, ScriptedConnection& connection) {
            if (request.target == "/old/") {
                connection.Send(HttpReply(301, "", {{"Location", "/new/"}}));
            } else if (request.target == "/away/") {
                connection.Send(HttpReply(307, "", {{"Location", elsewhere}}));
            } else if (request.target == "/loop/") {
                connection.Send(HttpReply(302, "", {{"Location", "/loop/"}}));
            } else {
                AnswerSignedIn(request, connection, HttpReply(207, "moved " + request.method));
            }
        });
    CurlHttpClient client({"alice", "secret"}, MakeOptions([](HttpClientOptions& options) {
                              options.maxRedirects = 3;
                          }));

    const sync::HttpResponse moved = client.Send({"PROPFIND", server.Origin() + "/old/", {}, "x"});
    EXPECT_EQ(moved.status, 207);
    EXPECT_EQ(moved.body, "moved PROPFIND");
    EXPECT_EQ(server.Requests().back().body, "x");

    // To another port of the same host: another server, which gets nothing at all.
    const sync::HttpResponse away = client.Send({"PROPFIND", server.Origin() + "/away/", {}, "x"});
    EXPECT_EQ(away.status, 307);
    EXPECT_EQ(away.Header("Location"), elsewhere);
    EXPECT_TRUE(other.Requests().empty());

    EXPECT_EQ(client.Send({"GET", server.Origin() + "/loop/", {}, {}}).status, 302);
    // /old, /new unsigned and signed; /away; /loop and its three redirects.
    EXPECT_EQ(server.Requests().size(), 3u + 1u + 4u);
}

TEST(CurlHttpClientTest, RefusesARepliesBeyondTheLimit) {
    const std::string big(3 << 20, 'x');
    ScriptedHttpServer server(
        [&big](const ScriptedRequest& request, ScriptedConnection& connection) {
            if (request.target == "/announced") {
                connection.Send(HttpReply(200, big));
            } else if (request.target == "/unannounced") {
                // No length: the body ends when the connection does.
                connection.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big);
                connection.Close();
            } else {
                connection.Send(HttpReply(200, std::string(1 << 20, 'y')));
            }
        });
    CurlHttpClient client({}, MakeOptions([](HttpClientOptions& options) {
                              options.maxResponseBytes = std::size_t{2} << 20;
                          }));
    for (const char* target : {"/announced", "/unannounced"}) {
        const Message said = SaidBy([&] {
            client.Send({"GET", server.Origin() + target, {}, {}});
        });
        EXPECT_EQ(said, (Message{MessageId::ServerReplyTooLarge,
                                 {"127.0.0.1:" + std::to_string(server.Port()), "2"}}))
            << target;
    }
    EXPECT_EQ(client.Send({"GET", server.Origin() + "/small", {}, {}}).body.size(), 1u << 20);
}

TEST(CurlHttpClientTest, AServerThatStopsSendingTimesOut) {
    ScriptedHttpServer server([](const ScriptedRequest&, ScriptedConnection& connection) {
        connection.Send("HTTP/1.1 207 Multi-Status\r\nContent-Length: 100\r\n\r\n<multi");
        connection.WaitForHangUp(20s);
    });
    CurlHttpClient client(
        {}, MakeOptions([](HttpClientOptions& options) { options.stallTimeout = 1s; }));
    const auto start = std::chrono::steady_clock::now();
    const Message said = SaidBy([&] { client.Send({"REPORT", server.Origin() + "/", {}, "q"}); });
    EXPECT_EQ(said.id, MessageId::ServerTimedOut);
    // curl looks at the transfer about once a second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST(CurlHttpClientTest, TransportFailuresNameTheServerAndNeverThePassword) {
    const int closed = FreeLoopbackPort();
    ScriptedHttpServer hangUp(
        [](const ScriptedRequest&, ScriptedConnection& connection) { connection.Close(); });
    // What a plain HTTP server answers to a TLS handshake.
    ScriptedHttpServer plain([](const ScriptedRequest&, ScriptedConnection&) {},
                             "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
    const std::string password = "top-secret";
    CurlHttpClient client({"alice", password}, MakeOptions([](HttpClientOptions& options) {
                              options.connectTimeout = 2s;
                          }));
    const struct {
        std::string url;
        MessageId id;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed) + "/cal/", MessageId::ServerUnreachable},
        {hangUp.Origin() + "/cal/", MessageId::ServerTransportFailed},
        {"ftp://127.0.0.1/cal/", MessageId::UnsupportedServerAddress},
        {"file:///etc/passwd", MessageId::UnsupportedServerAddress},
        {"http://alice:" + password + "@127.0.0.1:" + std::to_string(closed) + "/",
         MessageId::AddressWithCredentials},
        {"ftp://alice:" + password + "@127.0.0.1/", MessageId::AddressWithCredentials},
        // TLS to a server that speaks plain HTTP.
        {"https://127.0.0.1:" + std::to_string(plain.Port()) + "/", MessageId::ServerTlsFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto start = std::chrono::steady_clock::now();
        const Message said = SaidBy([&] { client.Send({"PROPFIND", c.url, {}, {}}); });
        EXPECT_EQ(said.id, c.id);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        for (const Language language : {Language::English, Language::Russian}) {
            EXPECT_EQ(MessageText(said, language).find(password), std::string::npos);
        }
    }
}

} // namespace
} // namespace ternak::testing
