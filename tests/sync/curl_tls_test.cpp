// The libcurl client against an HTTPS server with a self-signed certificate for 127.0.0.1:
// refused by default, trusted only through an explicit CA file, and then only for the name the
// certificate is for.

#include "common/errors.h"
#include "common/temp_folder.h"
#include "platform/network/curl_http_client.h"
#include "sync/loopback.h"
#include "sync/server_process.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace ternak::testing {
namespace {

using platform::CurlHttpClient;
using platform::HttpClientOptions;

// Python's HTTP server behind TLS, serving the folder it is given.
constexpr const char* TlsServer = R"(
import functools, http.server, ssl, sys
port, folder, certificate, key = sys.argv[1:5]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
server = http.server.HTTPServer(("127.0.0.1", int(port)), handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
server.serve_forever()
)";

class CurlTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
            folder_.Path("key.pem") + "' -out '" + folder_.Path("certificate.pem") +
            "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << "openssl could not make a certificate";
        std::filesystem::create_directory(folder_.Path("served"));
        folder_.Write("served/hello.txt", "hello over TLS");
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = FreeLoopbackPort();
            if (server_.Start({"/usr/bin/python3", "-c", TlsServer, std::to_string(port_),
                               folder_.Path("served"), folder_.Path("certificate.pem"),
                               folder_.Path("key.pem")},
                              port_, folder_.Path("server.log"))) {
                return;
            }
        }
        FAIL() << FileText(folder_.Path("server.log"));
    }

    std::string Url(const std::string& host) const {
        return "https://" + host + ":" + std::to_string(port_) + "/hello.txt";
    }

    TempFolder folder_;
    ServerProcess server_;
    int port_ = 0;
};

TEST_F(CurlTlsTest, ASelfSignedServerNeedsItsCertificateGiven) {
    CurlHttpClient untrusting({"alice", "secret"});
    try {
        untrusting.Send({"GET", Url("127.0.0.1"), {}, {}});
        FAIL() << "trusted a self-signed certificate";
    } catch (const Error& error) {
        EXPECT_EQ(error.Said().id, MessageId::ServerTlsFailed);
        EXPECT_EQ(error.Said().arguments[0], "127.0.0.1:" + std::to_string(port_));
    }

    HttpClientOptions options;
    options.caFile = folder_.Path("certificate.pem");
    CurlHttpClient trusting({"alice", "secret"}, options);
    const sync::HttpResponse response = trusting.Send({"GET", Url("127.0.0.1"), {}, {}});
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "hello over TLS");

    // The same server by a name the certificate is not for.
    try {
        trusting.Send({"GET", Url("localhost"), {}, {}});
        FAIL() << "took a certificate for another name";
    } catch (const Error& error) {
        EXPECT_EQ(error.Said().id, MessageId::ServerTlsFailed);
    }
}

} // namespace
} // namespace ternak::testing
