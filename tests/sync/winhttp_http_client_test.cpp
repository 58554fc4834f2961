// The WinHTTP client, run under Wine by winhttp_test.sh: against a real Radicale through the
// CalDAV collection, and against the scripted servers of scripted_http_servers.py for what a real
// calendar server never does. The script names the servers in environment variables.

#include "common/errors.h"
#include "platform/network/http_clients.h"
#include "platform/system/windows_text.h"
#include "sync/caldav_collection.h"
#include "sync/sync_test_support.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

namespace ternak::testing {
namespace {

using namespace std::chrono_literals;
using platform::HttpClientOptions;
using platform::HttpCredentials;
using platform::MakeHttpClient;
using sync::CalDavCollection;
using sync::CalendarObject;
using sync::WriteOutcome;

// Read as UTF-16, since the C library's getenv gives the ANSI code page's bytes.
std::string Environment(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    if (value == nullptr) {
        ADD_FAILURE() << platform::Utf8FromWide(name) << " is not set: run through winhttp_test.sh";
        return {};
    }
    return platform::Utf8FromWide(value);
}

std::string Scripted() {
    return "http://127.0.0.1:" + Environment(L"TERNAK_SCRIPTED_PORT");
}

std::string Other() {
    return "http://127.0.0.1:" + Environment(L"TERNAK_OTHER_PORT");
}

// Wine's own DLLs say so; real Windows has no such export.
bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Each test has a calendar of its own on the one Radicale the script started.
class WinHttpRadicaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        user_ = Environment(L"TERNAK_RADICALE_USER");
        password_ = Environment(L"TERNAK_RADICALE_PASSWORD");
        client_ = MakeHttpClient({user_, password_});
        collection_ = std::make_unique<CalDavCollection>(*client_, CalendarUrl());
        collection_->MakeCalendar();
    }

    std::string CalendarUrl() const {
        return Environment(L"TERNAK_RADICALE_ORIGIN") + "/" + user_ + "/" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    }

    std::string user_;
    std::string password_;
    std::unique_ptr<sync::HttpClient> client_;
    std::unique_ptr<CalDavCollection> collection_;
};

TEST_F(WinHttpRadicaleTest, CreatesListsFetchesReplacesAndRemovesWithCyrillicText) {
    const std::string uid = "др-Юли@ternak";
    const sync::WriteResult created =
        collection_->Create(sync::ObjectName(uid), Event(uid, "День рождения Юли"));
    ASSERT_EQ(created.outcome, WriteOutcome::Done);
    EXPECT_EQ(created.href,
              collection_->Address().path + "%D0%B4%D1%80-%D0%AE%D0%BB%D0%B8%40ternak.ics");

    sync::Listing listing = collection_->ListAll();
    ASSERT_EQ(listing.objects.size(), 1u);
    EXPECT_EQ(listing.objects[0].href, created.href);
    const std::string first = listing.objects[0].etag;
    EXPECT_FALSE(first.empty());
    if (!created.etag.empty()) {
        EXPECT_EQ(created.etag, first);
    }

    std::vector<CalendarObject> objects = collection_->Fetch({created.href});
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(HasLine(objects[0].icalendar, "SUMMARY:День рождения Юли")) << objects[0].icalendar;
    EXPECT_TRUE(HasLine(objects[0].icalendar, "UID:" + uid));
    EXPECT_EQ(objects[0].etag, first);

    const sync::WriteResult replaced =
        collection_->Replace(created.href, Event(uid, "Юбилей Юли"), first);
    ASSERT_EQ(replaced.outcome, WriteOutcome::Done);
    objects = collection_->Fetch({created.href});
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(HasLine(objects[0].icalendar, "SUMMARY:Юбилей Юли")) << objects[0].icalendar;
    EXPECT_NE(objects[0].etag, first);

    EXPECT_EQ(collection_->Remove(created.href, objects[0].etag), WriteOutcome::Done);
    EXPECT_TRUE(collection_->ListAll().objects.empty());
    EXPECT_TRUE(collection_->Fetch({created.href}).empty());
}

TEST_F(WinHttpRadicaleTest, AStaleEtagIsRefused) {
    const sync::WriteResult created =
        collection_->Create(sync::ObjectName("stale-1"), Event("stale-1", "First"));
    ASSERT_EQ(created.outcome, WriteOutcome::Done);
    const std::string first = collection_->ListAll().objects.at(0).etag;
    ASSERT_EQ(collection_->Replace(created.href, Event("stale-1", "Second"), first).outcome,
              WriteOutcome::Done);

    // Another client changed it meanwhile: the first version's ETag is stale.
    EXPECT_EQ(collection_->Replace(created.href, Event("stale-1", "Third"), first).outcome,
              WriteOutcome::PreconditionFailed);
    EXPECT_EQ(collection_->Remove(created.href, first), WriteOutcome::PreconditionFailed);
    // And a name taken already cannot be created again.
    EXPECT_EQ(collection_->Create(sync::ObjectName("stale-1"), Event("stale-1", "Again")).outcome,
              WriteOutcome::PreconditionFailed);
    const std::vector<CalendarObject> objects = collection_->Fetch({created.href});
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(HasLine(objects[0].icalendar, "SUMMARY:Second")) << objects[0].icalendar;
}

TEST_F(WinHttpRadicaleTest, AWrongUserOrPasswordIsRefusedWithoutThePassword) {
    const struct {
        std::string user;
        std::string password;
    } cases[] = {
        {user_, password_ + "x"},
        {user_, "пароль"},
        {"mallory", password_},
        {user_, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user + " / " + std::to_string(c.password.size()) + " bytes");
        const auto client = MakeHttpClient({c.user, c.password});
        CalDavCollection collection(*client, CalendarUrl());
        const Message said = SaidBy([&] { collection.ListAll(); });
        EXPECT_EQ(said.id, MessageId::ServerRefusedUser);
        for (const Language language : {Language::English, Language::Russian}) {
            const std::string text = MessageText(said, language);
            EXPECT_NE(text.find(c.user), std::string::npos) << text;
            if (!c.password.empty()) {
                EXPECT_EQ(text.find(c.password), std::string::npos) << text;
            }
        }
    }
    // The right ones still do.
    EXPECT_TRUE(collection_->ListAll().objects.empty());
}

TEST(WinHttpClientTest, SendsMethodHeadersAndBodyAsGiven) {
    const auto client = MakeHttpClient({});
    const sync::HttpResponse response =
        client->Send({"REPORT",
                      Scripted() + "/echo",
                      {{"Depth", "1"}, {"Content-Type", "application/xml"}},
                      "<query>Юля</query>"});
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.Header("content-length"), std::to_string(response.body.size()));
    EXPECT_EQ(response.body.substr(0, 7), "REPORT\n");
    EXPECT_NE(response.body.find("\nDepth: 1\n"), std::string::npos) << response.body;
    EXPECT_NE(response.body.find("\nContent-Type: application/xml\n"), std::string::npos);
    EXPECT_EQ(response.body.find("Authorization"), std::string::npos) << response.body;
    EXPECT_EQ(response.body.substr(response.body.find("\n\n") + 2), "<query>Юля</query>");
}

// With a body the client asks first without one, so what goes with the credentials is checked
// here too.
TEST(WinHttpClientTest, BasicCredentialsGoInUtf8AfterTheChallenge) {
    const struct {
        const char* method;
        std::string body;
    } cases[] = {{"GET", ""}, {"PUT", "BEGIN:VCALENDAR\r\nSUMMARY:Юля\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        const auto client = MakeHttpClient({"алиса", "пароль:1"});
        for (int request = 0; request < 2; ++request) {
            const sync::HttpResponse response =
                client->Send({c.method, Scripted() + "/basic", {}, c.body});
            EXPECT_EQ(response.status, 200) << response.body;
            EXPECT_EQ(response.body.substr(0, response.body.find('\n')), c.method);
            // base64 of the UTF-8 "алиса:пароль:1"
            EXPECT_NE(
                response.body.find("\nAuthorization: Basic 0LDQu9C40YHQsDrQv9Cw0YDQvtC70Yw6MQ==\n"),
                std::string::npos)
                << response.body;
            EXPECT_EQ(response.body.substr(response.body.find("\n\n") + 2), c.body);
        }
    }
}

TEST(WinHttpClientTest, AnswersADigestChallenge) {
    const auto client = MakeHttpClient({"alice", "secret"});
    const sync::HttpResponse response = client->Send({"GET", Scripted() + "/digest", {}, {}});
    if (response.status == 401 && UnderWine()) {
        GTEST_SKIP() << "Wine's WinHTTP does not answer digest challenges";
    }
    EXPECT_EQ(response.status, 200) << response.body;
    EXPECT_NE(response.body.find("\nAuthorization: Digest "), std::string::npos) << response.body;
    EXPECT_NE(response.body.find(R"(username="alice")"), std::string::npos) << response.body;
    EXPECT_EQ(response.body.find("secret"), std::string::npos) << response.body;
}

TEST(WinHttpClientTest, KeepsOneConnectionForManyRequests) {
    const auto count = [](sync::HttpClient& client) {
        return std::stoi(client.Send({"GET", Scripted() + "/connections", {}, {}}).body);
    };
    const auto before = count(*MakeHttpClient({}));
    const auto client = MakeHttpClient({});
    for (const char* method : {"PUT", "DELETE", "PUT", "PROPFIND"}) {
        const std::string body = std::string(method) == "PUT" ? "BEGIN:VCALENDAR" : "";
        EXPECT_EQ(client->Send({method, Scripted() + "/echo", {}, body}).status, 200);
    }
    // At most the one it opened: WinHTTP may also lend it one its other sessions left open.
    EXPECT_LE(count(*client), before + 1);
}

TEST(WinHttpClientTest, FollowsARedirectOnTheSameServerOnly) {
    const auto client =
        MakeHttpClient({"alice", "secret"},
                       MakeOptions([](HttpClientOptions& options) { options.maxRedirects = 3; }));
    const auto otherRequests = [&client] {
        return client->Send({"GET", Other() + "/count", {}, {}}).body;
    };
    const std::string before = otherRequests();

    const sync::HttpResponse moved = client->Send({"PROPFIND", Scripted() + "/old/", {}, "x"});
    EXPECT_EQ(moved.status, 207);
    EXPECT_EQ(moved.body, "moved PROPFIND x");

    // To another port of the same host: another server, which gets nothing at all.
    const sync::HttpResponse away = client->Send({"PROPFIND", Scripted() + "/away/", {}, "x"});
    EXPECT_EQ(away.status, 307);
    EXPECT_EQ(away.Header("Location"), Other() + "/stolen/");
    EXPECT_EQ(otherRequests(), before);

    EXPECT_EQ(client->Send({"GET", Scripted() + "/loop/", {}, {}}).status, 302);
}

TEST(WinHttpClientTest, RefusesRepliesBeyondTheLimit) {
    const auto client = MakeHttpClient({}, MakeOptions([](HttpClientOptions& options) {
                                           options.maxResponseBytes = std::size_t{2} << 20;
                                       }));
    for (const char* target : {"/announced", "/unannounced"}) {
        const Message said = SaidBy([&] { client->Send({"GET", Scripted() + target, {}, {}}); });
        EXPECT_EQ(said, (Message{MessageId::ServerReplyTooLarge,
                                 {"127.0.0.1:" + Environment(L"TERNAK_SCRIPTED_PORT"), "2"}}))
            << target;
    }
    EXPECT_EQ(client->Send({"GET", Scripted() + "/small", {}, {}}).body.size(), 1u << 20);
}

TEST(WinHttpClientTest, AServerThatStopsSendingTimesOut) {
    const auto client = MakeHttpClient(
        {}, MakeOptions([](HttpClientOptions& options) { options.stallTimeout = 1s; }));
    const auto start = std::chrono::steady_clock::now();
    const Message said = SaidBy([&] { client->Send({"REPORT", Scripted() + "/stall", {}, "q"}); });
    EXPECT_EQ(said.id, MessageId::ServerTimedOut) << MessageText(said, Language::English);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(WinHttpClientTest, TransportFailuresNameTheServerAndNeverThePassword) {
    const std::string closed = Environment(L"TERNAK_CLOSED_PORT");
    const std::string scripted = Environment(L"TERNAK_SCRIPTED_PORT");
    const std::string password = "top-secret";
    const auto client = MakeHttpClient(
        {"alice", password}, MakeOptions([](HttpClientOptions& o) { o.connectTimeout = 2s; }));
    const struct {
        std::string url;
        MessageId id;
    } cases[] = {
        {"http://127.0.0.1:" + closed + "/cal/", MessageId::ServerUnreachable},
        {Scripted() + "/hang-up", MessageId::ServerTransportFailed},
        {"ftp://127.0.0.1/cal/", MessageId::UnsupportedServerAddress},
        {"file:///C:/windows/win.ini", MessageId::UnsupportedServerAddress},
        {"http://alice:" + password + "@127.0.0.1:" + closed + "/",
         MessageId::AddressWithCredentials},
        {"ftp://alice:" + password + "@127.0.0.1/", MessageId::AddressWithCredentials},
        // TLS to a server that speaks plain HTTP.
        {"https://127.0.0.1:" + scripted + "/echo", MessageId::ServerTlsFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto start = std::chrono::steady_clock::now();
        const Message said = SaidBy([&] { client->Send({"PROPFIND", c.url, {}, {}}); });
        EXPECT_EQ(said.id, c.id);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        for (const Language language : {Language::English, Language::Russian}) {
            const std::string text = MessageText(said, language);
            EXPECT_EQ(text.find(password), std::string::npos) << text;
        }
        if (c.id == MessageId::ServerUnreachable || c.id == MessageId::ServerTransportFailed) {
            EXPECT_EQ(said.arguments.at(0), c.url.substr(7, c.url.find('/', 7) - 7));
        }
    }
}

TEST(WinHttpClientTest, AServerTheSystemDoesNotTrustGetsNothing) {
    const auto client = MakeHttpClient({"alice", "top-secret"});
    const auto tlsRequests = [&client] {
        return client->Send({"GET", Other() + "/count", {}, {}}).body;
    };
    const std::string before = tlsRequests();
    const Message said = SaidBy([&] {
        client->Send({"PUT",
                      "https://127.0.0.1:" + Environment(L"TERNAK_TLS_PORT") + "/cal/x.ics",
                      {},
                      "BEGIN:VCALENDAR"});
    });
    EXPECT_EQ(said.id, MessageId::ServerTlsFailed) << MessageText(said, Language::English);
    EXPECT_EQ(tlsRequests(), before);
}

TEST(WinHttpClientTest, ACaFileIsRefusedRatherThanIgnored) {
    const Message said = SaidBy([] {
        MakeHttpClient({}, MakeOptions([](HttpClientOptions& options) {
                           options.caFile = "C:\\certs\\свой-ca.pem";
                       }));
    });
    EXPECT_EQ(said, (Message{MessageId::CaFileUnsupported, {"C:\\certs\\свой-ca.pem"}}));
}

} // namespace
} // namespace ternak::testing
