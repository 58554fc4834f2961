// The CalDAV operations on replies no well-behaved server sends, from a scripted server: what
// the user is told, and what is never sent on.

#include "common/errors.h"
#include "platform/network/curl_http_client.h"
#include "sync/caldav_collection.h"
#include "sync/scripted_http_server.h"
#include "sync/sync_test_support.h"

#include <functional>

#include <gtest/gtest.h>

namespace ternak::testing {
namespace {

using sync::CalDavCollection;
using sync::WriteOutcome;

using Reply = std::function<std::string(const ScriptedRequest&)>;

// A server that answers every request with `reply`, and a collection on it.
class OddRepliesTest : public ::testing::Test {
protected:
    // The server has to exist before the collection is made, as Calendar() reads its address from
    // server_. A test may call this again: the new server, client and collection replace the old
    // ones, so an address taken before the call must not be used after it.
    void Serve(Reply reply) {
        reply_ = std::move(reply);
        server_ = std::make_unique<ScriptedHttpServer>(
            [this](const ScriptedRequest& request, ScriptedConnection& connection) {
                connection.Send(reply_(request));
            });
        client_ = std::make_unique<platform::CurlHttpClient>(
            platform::HttpCredentials{"alice", "secret"});
        collection_ = std::make_unique<CalDavCollection>(*client_, Calendar());
    }

    std::string Server() const { return "127.0.0.1:" + std::to_string(server_->Port()); }
    std::string Calendar() const { return server_->Origin() + "/alice/cal/"; }

    // Destroyed from the bottom up: the collection before the client it refers to, the server
    // before the reply its handler calls.
    Reply reply_;
    std::unique_ptr<ScriptedHttpServer> server_;
    std::unique_ptr<platform::CurlHttpClient> client_;
    std::unique_ptr<CalDavCollection> collection_;
};

// Binds the prefix d alone, so a fragment that uses another one has to declare it itself, as
// CalendarListing does with c.
std::string Multistatus(const std::string& responses) {
    return HttpReply(207, R"(<d:multistatus xmlns:d="DAV:">)" + responses + "</d:multistatus>",
                     {{"Content-Type", "application/xml"}});
}

// Puts the ETag into the XML as given, quotes included, so that a test can also send one without
// them. Nothing is escaped here.
std::string Etag(const std::string& href, const std::string& etag) {
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>" + etag +
           "</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

// A status other than 207 is reported with its method and code, except that 401 and 403 count as a
// refusal of the user and 404 as no calendar. A 207 still fails when its body is no multistatus or
// shows no calendar at the collection's address.
TEST_F(OddRepliesTest, FailuresOfAListingSayWhatWentWrong) {
    const struct {
        const char* name;
        std::string reply;
        MessageId id;
        // Compared without the server in front; left empty, whatever follows the server is not
        // compared. NoCalendarAt is checked apart, against the collection's full address.
        std::vector<std::string> arguments; // {server} stands first in each
    } cases[] = {
        {"garbage",
         HttpReply(207, "<d:multistatus xmlns:d=\"DAV:\"><d:resp"),
         MessageId::UnreadableServerReply,
         {}},
        {"an HTML page with 207",
         HttpReply(207, "<html><body>Proxy</body></html>"),
         MessageId::UnreadableServerReply,
         {}},
        {"an error page",
         HttpReply(500, "<html><body>Internal error</body></html>"),
         MessageId::UnexpectedServerStatus,
         {"PROPFIND", "500"}},
        {"a login page",
         HttpReply(200, "<html><form>Sign in</form></html>"),
         MessageId::UnexpectedServerStatus,
         {"PROPFIND", "200"}},
        {"unauthorised",
         HttpReply(401, "", {{"WWW-Authenticate", "Basic realm=\"x\""}}),
         MessageId::ServerRefusedUser,
         {"alice"}},
        {"forbidden", HttpReply(403, ""), MessageId::ServerRefusedUser, {"alice"}},
        {"a collection that is no calendar",
         Multistatus("<d:response><d:href>/alice/cal/</d:href><d:propstat><d:prop>"
                     "<d:resourcetype><d:collection/></d:resourcetype></d:prop>"
                     "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"),
         MessageId::NoCalendarAt,
         {}},
        {"a reply about something else",
         Multistatus("<d:response><d:href>/bob/cal/</d:href><d:propstat><d:prop>"
                     "<d:resourcetype/></d:prop></d:propstat></d:response>"),
         MessageId::NoCalendarAt,
         {}},
        {"not found", HttpReply(404, "Not Found"), MessageId::NoCalendarAt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Serve([&c](const ScriptedRequest&) { return c.reply; });
        const Message said = SaidBy([this] { collection_->ListAll(); });
        EXPECT_EQ(said.id, c.id) << MessageText(said, Language::English);
        // Ends the test here when there are no arguments, since the first one is read below.
        ASSERT_FALSE(said.arguments.empty());
        if (c.id == MessageId::NoCalendarAt) {
            EXPECT_EQ(said.arguments, std::vector<std::string>{Calendar()});
            continue;
        }
        EXPECT_EQ(said.arguments[0], Server());
        if (!c.arguments.empty()) {
            EXPECT_EQ(std::vector<std::string>(said.arguments.begin() + 1, said.arguments.end()),
                      c.arguments);
        }
    }
}

// The collection answers PROPFIND as a calendar, REPORT with the listing given.
Reply CalendarListing(const std::string& listing) {
    // Holds the listing by value, as the function returned outlives the parameter.
    return [listing](const ScriptedRequest& request) {
        // Only PROPFIND is told apart, so a DELETE gets the 207 with the listing too; Remove in
        // the test below takes that as success.
        if (request.method == "PROPFIND") {
            return Multistatus("<d:response><d:href>/alice/cal/</d:href><d:propstat><d:prop>"
                               "<d:resourcetype><c:calendar xmlns:c=\"urn:ietf:params:xml:ns:"
                               "caldav\"/></d:resourcetype><d:sync-token>t1</d:sync-token>"
                               "</d:prop></d:propstat></d:response>");
        }
        return Multistatus(listing);
    };
}

TEST_F(OddRepliesTest, ListingTakesHrefsInAnySpellingOfTheCollection) {
    Serve([this](const ScriptedRequest& request) {
        // Built at each request and not ahead of Serve: the listing contains the server's origin,
        // and server_ is set only inside Serve.
        return CalendarListing(
            // A full address, a member spelled unencoded, the collection itself, an object
            // elsewhere on the server, a member the server could not list.
            Etag(server_->Origin() + "/alice/cal/full.ics", "\"1\"") +
            Etag("/alice/cal/a@b.ics", "bare") + Etag("/alice/cal/", "\"c\"") +
            Etag("/alice/other/x.ics", "\"x\"") +
            "<d:response><d:href>/alice/cal/lost.ics</d:href><d:status>HTTP/1.1 404 Not "
            "Found</d:status></d:response>")(request);
    });
    const sync::Listing listing = collection_->ListAll();
    // The token comes from the PROPFIND reply; the listing itself carries none.
    EXPECT_EQ(listing.syncToken, "t1");
    // Two of the five entries remain. The full address is cut to its path, the @ becomes %40 so
    // that both spellings give one href, and the ETags stay as the server wrote them, quoted or
    // bare.
    EXPECT_EQ(listing.objects,
              (std::vector<sync::ObjectVersion>{{"/alice/cal/full.ics", "\"1\""},
                                                {"/alice/cal/a%40b.ics", "bare"}}));

    // A bare ETag goes back quoted, as If-Match wants it.
    collection_->Remove("/alice/cal/a%40b.ics", "bare");
    EXPECT_EQ(server_->Requests().back().Header("If-Match"), "\"bare\"");
    // The href goes out as the listing gave it; encoding it a second time would turn %40 into
    // %2540.
    EXPECT_EQ(server_->Requests().back().target, "/alice/cal/a%40b.ics");
}

TEST_F(OddRepliesTest, AListingThatNamesAnotherServerIsRefused) {
    Serve(CalendarListing(Etag("http://elsewhere.invalid/alice/cal/x.ics", "\"1\"")));
    // An object elsewhere on the same server is passed over, but an address on another host fails
    // the whole listing, and the message quotes it in full.
    const Message said = SaidBy([this] { collection_->ListAll(); });
    EXPECT_EQ(said, (Message{MessageId::ForeignServerObject,
                             {Server(), "http://elsewhere.invalid/alice/cal/x.ics"}}));
}

TEST_F(OddRepliesTest, WritesTellTheirOutcomeByStatus) {
    const struct {
        std::string reply;
        WriteOutcome outcome;
        // What the caller can send back in a later If-Match; empty when the reply brings nothing
        // that would do.
        std::string etag;
    } cases[] = {
        {HttpReply(201, "", {{"ETag", "\"new\""}}), WriteOutcome::Done, "\"new\""},
        {HttpReply(204, ""), WriteOutcome::Done, ""},
        // A weak ETag cannot be matched later: the caller fetches instead.
        {HttpReply(201, "", {{"ETag", "W/\"weak\""}}), WriteOutcome::Done, ""},
        {HttpReply(412, "Precondition Failed"), WriteOutcome::PreconditionFailed, ""},
    };
    for (const auto& c : cases) {
        Serve([&c](const ScriptedRequest&) { return c.reply; });
        const sync::WriteResult created = collection_->Create("новое событие.ics", "BEGIN:X");
        EXPECT_EQ(created.outcome, c.outcome) << c.reply;
        EXPECT_EQ(created.etag, c.etag) << c.reply;
        // The name is encoded byte by byte from UTF-8: н becomes %D0%BD and the space %20, while
        // the dot and the Latin letters stay. The href is filled in whatever the outcome, after a
        // 412 as well.
        EXPECT_EQ(created.href,
                  "/alice/cal/%D0%BD%D0%BE%D0%B2%D0%BE%D0%B5%20%D1%81%D0%BE%D0%B1%D1%8B%D1%82%D0%"
                  "B8%D0%B5.ics");
        const ScriptedRequest put = server_->Requests().back();
        EXPECT_EQ(put.method, "PUT");
        EXPECT_EQ(put.target, created.href);
        // Makes the PUT conditional on nothing being at that address yet, so that Create does not
        // overwrite an object; a server that finds one there answers 412.
        EXPECT_EQ(put.Header("If-None-Match"), "*");
        EXPECT_EQ(put.Header("Content-Type"), "text/calendar; charset=utf-8");
        EXPECT_EQ(put.body, "BEGIN:X");
    }
    Serve([](const ScriptedRequest&) { return HttpReply(507, "Insufficient Storage"); });
    // A status that is neither success nor 412 is thrown and not returned as an outcome. The
    // server answers both calls alike, so only the method in the message differs.
    EXPECT_EQ(SaidBy([this] { collection_->Replace("/alice/cal/x.ics", "BEGIN:X", "\"1\""); }),
              (Message{MessageId::UnexpectedServerStatus, {Server(), "PUT", "507"}}));
    EXPECT_EQ(SaidBy([this] { collection_->Remove("/alice/cal/x.ics", "\"1\""); }),
              (Message{MessageId::UnexpectedServerStatus, {Server(), "DELETE", "507"}}));
}

// A 403 alone does not decide it: the body has to be XML with a valid-sync-token element in the
// DAV: namespace, under whatever prefix. The same words in an HTML page do not count. A 500 is
// taken as a refused token without such a body.
TEST_F(OddRepliesTest, TokenRefusalsAreToldApartFromOtherRefusals) {
    const struct {
        std::string reply;
        bool tokenRefused;
    } cases[] = {
        {HttpReply(409, R"(<error xmlns="DAV:"><valid-sync-token/></error>)"), true},
        {HttpReply(403, R"(<D:error xmlns:D="DAV:"><D:valid-sync-token/></D:error>)"), true},
        {HttpReply(500, "Server got itself in trouble"), true},
        {HttpReply(403, R"(<error xmlns="DAV:"><need-privileges/></error>)"), false},
        {HttpReply(403, "<html>valid-sync-token</html>"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        Serve([&c](const ScriptedRequest&) { return c.reply; });
        if (c.tokenRefused) {
            // A refused token comes back as an empty result, so the caller can go on without it;
            // any other refusal is thrown.
            EXPECT_FALSE(collection_->ChangesSince("old-token"));
        } else {
            EXPECT_EQ(SaidBy([this] { collection_->ChangesSince("old-token"); }).id,
                      MessageId::ServerRefusedUser);
        }
        const ScriptedRequest report = server_->Requests().back();
        EXPECT_EQ(report.method, "REPORT");
        EXPECT_NE(report.body.find("<d:sync-token>old-token</d:sync-token>"), std::string::npos);
    }
}

TEST_F(OddRepliesTest, TextFromOutsideIsEscapedInRequests) {
    Serve([](const ScriptedRequest&) { return Multistatus(""); });
    // A multistatus with no entries means that nothing changed, which is a result and not the
    // empty one of a refused token.
    ASSERT_TRUE(collection_->ChangesSince("a<b>&\"c'"));
    EXPECT_NE(server_->Requests().back().body.find(
                  "<d:sync-token>a&lt;b&gt;&amp;&quot;c&apos;</d:sync-token>"),
              std::string::npos);
    // Here percent-encoding does the work: & becomes %26 and needs no XML escape, and %3C is kept,
    // neither decoded to < nor encoded again to %253C.
    collection_->Fetch({"/alice/cal/x&y.ics", "/alice/cal/%3C.ics"});
    const std::string body = server_->Requests().back().body;
    EXPECT_NE(body.find("<d:href>/alice/cal/x%26y.ics</d:href>"), std::string::npos) << body;
    EXPECT_NE(body.find("<d:href>/alice/cal/%3C.ics</d:href>"), std::string::npos) << body;
}

} // namespace
} // namespace ternak::testing
