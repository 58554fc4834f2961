// The CalDAV operations against real Radicale and Xandikos servers, each test with a server and
// store of its own. What both must do alike is one parameterized test.

#include "common/errors.h"
#include "platform/network/curl_http_client.h"
#include "sync/caldav_collection.h"
#include "sync/recording_client.h"
#include "sync/server_kinds.h"
#include "sync/sync_test_support.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace ternak::testing {
namespace {

using sync::CalDavCollection;
using sync::CalendarObject;
using sync::ObjectVersion;
using sync::WriteOutcome;

// A calendar object whose only component is a to-do, for the check that listings leave such
// objects out.
std::string Task(const std::string& uid) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//ternak//test//EN\r\nBEGIN:VTODO\r\n"
           "UID:" +
           uid + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:a task\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

// Makes lists comparable whatever order the server gives. An href listed twice would collapse into
// one entry.
std::map<std::string, std::string> EtagsByHref(const std::vector<ObjectVersion>& objects) {
    std::map<std::string, std::string> etags;
    for (const ObjectVersion& object : objects) {
        etags[object.href] = object.etag;
    }
    return etags;
}

// Runs each test against one kind of server, started for that test alone. Requests go from
// collection_ through recorder_, which notes them, to client_, which sends them. Tests look at
// recorder_->sent to see how many requests an operation made, or that it made none.
class CalDavCollectionTest : public ::testing::TestWithParam<ServerKind> {
protected:
    void SetUp() override {
        server_ = MakeServer(GetParam());
        server_->Start();
        client_ = std::make_unique<platform::CurlHttpClient>(
            platform::HttpCredentials{server_->User(), server_->Password()});
        recorder_ = std::make_unique<RecordingClient>(*client_);
        collection_ =
            std::make_unique<CalDavCollection>(*recorder_, server_->CalendarUrl("ternak"));
        // A request to make the calendar is sent only to the kinds of server that support it; with
        // the others the tests use the address straight away.
        if (server_->MakesCalendars()) {
            collection_->MakeCalendar();
        }
        // Drops the requests of the setup, or making the calendar would count in the test that
        // expects no request at all.
        recorder_->sent.clear();
    }

    // A failed write is reported under its uid, but the test goes on, since EXPECT does not stop
    // it.
    sync::WriteResult CreateDone(const std::string& uid, const std::string& text) {
        sync::WriteResult result = collection_->Create(sync::ObjectName(uid), text);
        EXPECT_EQ(result.outcome, WriteOutcome::Done) << uid;
        return result;
    }

    // The ETag the server has now, whether or not a write told it.
    std::string CurrentEtag(const std::string& href) {
        // Taken from a full listing, as a server may leave the ETag out of its answer to a write.
        // The result is empty when the href is not listed.
        for (const ObjectVersion& object : collection_->ListAll().objects) {
            if (object.href == href) {
                return object.etag;
            }
        }
        return {};
    }

    // The order matters: each of these is built on the one above it, and members are destroyed
    // last to first, so each goes before what it uses and the server goes last.
    std::unique_ptr<CalDavServer> server_;
    std::unique_ptr<platform::CurlHttpClient> client_;
    std::unique_ptr<RecordingClient> recorder_;
    std::unique_ptr<CalDavCollection> collection_;
};

TEST_P(CalDavCollectionTest, CreatedObjectsListAndFetchWithTheirText) {
    const sync::WriteResult birthday =
        CreateDone("др-Юли@ternak", Event("др-Юли@ternak", "День рождения Юли"));
    const sync::WriteResult plain =
        CreateDone("plain-1", Event("plain-1", "Plain\\, with\\; marks"));
    // The name is percent-encoded byte by byte in UTF-8: д is D0 B4 and gives %D0%B4, @ gives %40,
    // while the hyphen stays as it is.
    EXPECT_EQ(birthday.href,
              collection_->Address().path + "%D0%B4%D1%80-%D0%AE%D0%BB%D0%B8%40ternak.ics");
    EXPECT_FALSE(birthday.etag.empty());

    const sync::Listing listing = collection_->ListAll();
    EXPECT_FALSE(listing.syncToken.empty());
    const auto etags = EtagsByHref(listing.objects);
    ASSERT_EQ(etags.size(), 2u);
    EXPECT_EQ(etags.at(birthday.href), birthday.etag);
    EXPECT_EQ(etags.at(plain.href), plain.etag);

    // gone.ics was never created. Fetch leaves it out and does not throw, so two objects come back
    // for three hrefs.
    const std::vector<CalendarObject> objects =
        collection_->Fetch({plain.href, birthday.href, collection_->Address().path + "gone.ics"});
    ASSERT_EQ(objects.size(), 2u);
    for (const CalendarObject& object : objects) {
        EXPECT_EQ(object.etag, etags.at(object.href));
        // The objects may come in another order than asked, so each is recognised by its href. The
        // backslashes before comma and semicolon are iCalendar escapes and must survive the round
        // trip.
        const bool isBirthday = object.href == birthday.href;
        EXPECT_TRUE(HasLine(object.icalendar, isBirthday ? "SUMMARY:День рождения Юли"
                                                         : "SUMMARY:Plain\\, with\\; marks"))
            << object.icalendar;
        EXPECT_TRUE(HasLine(object.icalendar, isBirthday ? "UID:др-Юли@ternak" : "UID:plain-1"));
    }
}

TEST_P(CalDavCollectionTest, ListingHoldsEventsOnly) {
    const sync::WriteResult event = CreateDone("event-1", Event("event-1", "Event"));
    CreateDone("task-1", Task("task-1"));
    const sync::Listing listing = collection_->ListAll();
    ASSERT_EQ(listing.objects.size(), 1u);
    EXPECT_EQ(listing.objects[0].href, event.href);
}

TEST_P(CalDavCollectionTest, ReplaceNeedsTheCurrentEtag) {
    const sync::WriteResult created = CreateDone("r-1", Event("r-1", "First"));
    const sync::WriteResult replaced =
        collection_->Replace(created.href, Event("r-1", "Second"), created.etag);
    ASSERT_EQ(replaced.outcome, WriteOutcome::Done);
    EXPECT_EQ(replaced.href, created.href);
    const std::string current = CurrentEtag(created.href);
    EXPECT_NE(current, created.etag);
    // An empty ETag in the answer is allowed, but one that is given must be the one the server
    // lists.
    if (!replaced.etag.empty()) {
        EXPECT_EQ(replaced.etag, current);
    }

    // Another client changed it meanwhile: the first version's ETag is stale.
    const sync::WriteResult stale =
        collection_->Replace(created.href, Event("r-1", "Third"), created.etag);
    EXPECT_EQ(stale.outcome, WriteOutcome::PreconditionFailed);
    const std::vector<CalendarObject> objects = collection_->Fetch({created.href});
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(HasLine(objects[0].icalendar, "SUMMARY:Second")) << objects[0].icalendar;
    EXPECT_EQ(objects[0].etag, current);
}

TEST_P(CalDavCollectionTest, ReplaceOfAGoneObjectFailsItsPrecondition) {
    const sync::WriteResult created = CreateDone("g-1", Event("g-1", "First"));
    // The ETag was right until this removal, so the replacement fails because the object no longer
    // exists; Replace must not create it anew.
    ASSERT_EQ(collection_->Remove(created.href, created.etag), WriteOutcome::Done);
    EXPECT_EQ(collection_->Replace(created.href, Event("g-1", "Again"), created.etag).outcome,
              WriteOutcome::PreconditionFailed);
    EXPECT_TRUE(collection_->ListAll().objects.empty());
}

TEST_P(CalDavCollectionTest, CreateOfAnExistingNameFailsItsPrecondition) {
    const sync::WriteResult created = CreateDone("c-1", Event("c-1", "First"));
    const sync::WriteResult again =
        collection_->Create(sync::ObjectName("c-1"), Event("c-1", "Other"));
    EXPECT_EQ(again.outcome, WriteOutcome::PreconditionFailed);
    EXPECT_EQ(again.href, created.href);
    EXPECT_EQ(CurrentEtag(created.href), created.etag);
}

TEST_P(CalDavCollectionTest, RemoveNeedsTheCurrentEtagAndAGoneObjectIsFine) {
    const sync::WriteResult created = CreateDone("d-1", Event("d-1", "First"));
    const sync::WriteResult replaced =
        collection_->Replace(created.href, Event("d-1", "Second"), created.etag);
    ASSERT_EQ(replaced.outcome, WriteOutcome::Done);
    // created.etag went stale with the replacement; removing with it would throw away a version
    // the caller has not seen.
    EXPECT_EQ(collection_->Remove(created.href, created.etag), WriteOutcome::PreconditionFailed);
    EXPECT_EQ(collection_->ListAll().objects.size(), 1u);

    const std::string current = CurrentEtag(created.href);
    EXPECT_EQ(collection_->Remove(created.href, current), WriteOutcome::Done);
    EXPECT_TRUE(collection_->ListAll().objects.empty());
    // The object is already gone, which is what the caller wanted, so this is Done and not a
    // failed precondition as with Replace.
    EXPECT_EQ(collection_->Remove(created.href, current), WriteOutcome::Done);
}

TEST_P(CalDavCollectionTest, ChangesSinceATokenNameOnlyWhatChanged) {
    const sync::CollectionCapabilities capabilities = collection_->Capabilities();
    EXPECT_TRUE(capabilities.syncCollection);
    // A token of the empty collection, taken before the first write, so that both creations below
    // count as changes after it.
    const std::string empty = collection_->ListAll().syncToken;
    ASSERT_FALSE(empty.empty());

    const sync::WriteResult a = CreateDone("s-a", Event("s-a", "A"));
    const sync::WriteResult b = CreateDone("s-b", Event("s-b", "B"));
    const std::optional<sync::Changes> both = collection_->ChangesSince(empty);
    ASSERT_TRUE(both);
    EXPECT_EQ(EtagsByHref(both->changed),
              (std::map<std::string, std::string>{{a.href, a.etag}, {b.href, b.etag}}));
    EXPECT_TRUE(both->removed.empty());
    ASSERT_FALSE(both->newToken.empty());

    // Each answer brings the token for the next question. Asked with the newest one, the server
    // has nothing to tell, and that is an empty Changes, not the missing value that calls for a
    // full listing.
    const std::optional<sync::Changes> none = collection_->ChangesSince(both->newToken);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->changed.empty());
    EXPECT_TRUE(none->removed.empty());

    const sync::WriteResult a2 = collection_->Replace(a.href, Event("s-a", "A2"), a.etag);
    // Asked from both->newToken again: only the replacement of s-a lies after it, so s-b must not
    // show up.
    const std::optional<sync::Changes> changed = collection_->ChangesSince(both->newToken);
    ASSERT_TRUE(changed);
    ASSERT_EQ(changed->changed.size(), 1u);
    EXPECT_EQ(changed->changed[0].href, a.href);
    EXPECT_EQ(changed->changed[0].etag, CurrentEtag(a.href));
    EXPECT_TRUE(changed->removed.empty());

    ASSERT_EQ(collection_->Remove(b.href, b.etag), WriteOutcome::Done);
    const std::optional<sync::Changes> removed = collection_->ChangesSince(changed->newToken);
    ASSERT_TRUE(removed);
    EXPECT_TRUE(removed->changed.empty());
    // A removal is told by the href alone, with no ETag.
    EXPECT_EQ(removed->removed, std::vector<std::string>{b.href});
    EXPECT_NE(removed->newToken, changed->newToken);
}

TEST_P(CalDavCollectionTest, AnUnknownTokenAsksForTheWholeListing) {
    CreateDone("u-1", Event("u-1", "U"));
    const std::string token = collection_->ListAll().syncToken;
    // The server's own form with another value, and no form at all.
    std::string other = token;
    // Changes the last character only, so the token keeps its length but is not the one given: a
    // final 0 becomes 1, anything else becomes 0.
    other.back() = other.back() == '0' ? '1' : '0';
    for (const std::string& unknown : {other, std::string("not-a-token")}) {
        EXPECT_FALSE(collection_->ChangesSince(unknown)) << unknown;
    }
    // The collection is fine: the listing the caller falls back to works.
    EXPECT_EQ(collection_->ListAll().objects.size(), 1u);
}

TEST_P(CalDavCollectionTest, FetchAsksInBatches) {
    // One more object than a batch holds; their hrefs given in the server's and other spellings.
    std::vector<std::string> hrefs;
    // The bound is inclusive: FetchBatch + 1 objects, which need one full request and a second for
    // the last object.
    for (std::size_t i = 0; i <= CalDavCollection::FetchBatch; ++i) {
        const std::string uid = "batch@" + std::to_string(i);
        hrefs.push_back(CreateDone(uid, Event(uid, "Batch " + std::to_string(i))).href);
    }
    // The first href becomes a full address with scheme and host, the second has a bare @ in its
    // name. Both must still be matched to the objects the server returns under its own spelling.
    hrefs[0] = server_->Origin() + hrefs[0];
    hrefs[1] = collection_->Address().path + "batch@1.ics";
    recorder_->sent.clear();
    const std::vector<CalendarObject> objects = collection_->Fetch(hrefs);
    EXPECT_EQ(recorder_->sent.size(), 2u);
    std::set<std::string> summaries;
    for (const CalendarObject& object : objects) {
        // Cuts out the text from SUMMARY: to the end of its line. Every object has a different
        // number there, so the size of the set shows that none is missing or stood in for by a
        // repeated one.
        const std::size_t at = object.icalendar.find("SUMMARY:");
        summaries.insert(
            object.icalendar.substr(at, object.icalendar.find_first_of("\r\n", at) - at));
    }
    EXPECT_EQ(summaries.size(), CalDavCollection::FetchBatch + 1);
    EXPECT_TRUE(summaries.contains("SUMMARY:Batch 0"));
    EXPECT_TRUE(summaries.contains("SUMMARY:Batch 1"));
}

TEST_P(CalDavCollectionTest, NoCalendarAtAnotherAddress) {
    // The address lies under the user's own path, so the error comes from the missing calendar and
    // not from a lack of rights.
    CalDavCollection missing(*client_, server_->Origin() + "/" + server_->User() + "/nothing/");
    try {
        missing.ListAll();
        FAIL() << "listed a calendar that is not there";
    } catch (const Error& error) {
        EXPECT_EQ(error.Said().id, MessageId::NoCalendarAt);
        EXPECT_EQ(error.Said().arguments[0],
                  server_->Origin() + "/" + server_->User() + "/nothing/");
    }
}

TEST_P(CalDavCollectionTest, AnAddressWithoutItsSlashIsTheSameCollection) {
    const sync::WriteResult created = CreateDone("slash-1", Event("slash-1", "S"));
    std::string address = collection_->Address().Text();
    // Takes off the closing slash. Were it not put back, relative names would resolve against the
    // parent folder and the hrefs would not match.
    address.pop_back();
    CalDavCollection same(*client_, address);
    EXPECT_EQ(same.ListAll().objects, (std::vector<ObjectVersion>{{created.href, created.etag}}));
}

TEST_P(CalDavCollectionTest, AGoneServerIsATransportErrorAtOnce) {
    CreateDone("gone-1", Event("gone-1", "G"));
    server_->Stop();
    const auto start = std::chrono::steady_clock::now();
    try {
        collection_->ListAll();
        FAIL() << "listed a stopped server";
    } catch (const Error& error) {
        EXPECT_EQ(error.Said().id, MessageId::ServerUnreachable);
        EXPECT_EQ(error.Said().arguments,
                  std::vector<std::string>{collection_->Address().Server()});
    }
    // The refused connection must be reported without long waits or repeated tries; steady_clock
    // keeps the measure independent of changes to the system time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_P(CalDavCollectionTest, TheSameClientGoesOnAfterTheServerRestarts) {
    const sync::WriteResult before = CreateDone("restart-1", Event("restart-1", "Before"));
    const std::string token = collection_->ListAll().syncToken;
    // The store outlives the restart, so the earlier ETag and token stay valid, while connections
    // from before are gone and the client has to open a new one.
    server_->Restart();
    const sync::WriteResult after = CreateDone("restart-2", Event("restart-2", "After"));
    EXPECT_EQ(
        EtagsByHref(collection_->ListAll().objects),
        (std::map<std::string, std::string>{{before.href, before.etag}, {after.href, after.etag}}));
    const std::optional<sync::Changes> changes = collection_->ChangesSince(token);
    ASSERT_TRUE(changes);
    EXPECT_EQ(changes->changed, (std::vector<ObjectVersion>{{after.href, after.etag}}));
}

TEST_P(CalDavCollectionTest, HrefsOfAnotherServerAreNeverSentThere) {
    // Three ways to leave the server: another port, the same host and port under https, and an
    // address without a scheme that names another host. The second shows that the scheme counts as
    // well.
    const std::string foreign[] = {"http://127.0.0.1:1/evil.ics",
                                   "https://127.0.0.1:" + std::to_string(server_->Port()) +
                                       collection_->Address().path + "x.ics",
                                   "//other.invalid/x.ics"};
    for (const std::string& href : foreign) {
        SCOPED_TRACE(href);
        try {
            collection_->Replace(href, Event("x", "X"), "\"1\"");
            ADD_FAILURE() << "replaced an object on another server";
        } catch (const Error& error) {
            EXPECT_EQ(error.Said().id, MessageId::ForeignServerObject);
        }
        EXPECT_THROW(collection_->Remove(href, "\"1\""), Error);
        EXPECT_THROW(collection_->Fetch({href}), Error);
    }
    // Nor outside the collection on its own server.
    EXPECT_THROW(collection_->Remove(collection_->Address().path + "../other/x.ics", "\"1\""),
                 Error);
    // Shows that each refusal comes before a request is sent, so the credentials do not reach
    // another server either.
    EXPECT_TRUE(recorder_->sent.empty());
}

INSTANTIATE_TEST_SUITE_P(Servers, CalDavCollectionTest,
                         ::testing::Values(ServerKind::Radicale, ServerKind::Xandikos),
                         ServerKindName);

TEST(RadicaleAuthenticationTest, AWrongPasswordIsRefusedWithoutShowingIt) {
    RadicaleServer server;
    server.Start();
    {
        platform::CurlHttpClient owner({server.User(), server.Password()});
        // The calendar has to exist, or the error below might come from its absence and not from
        // the password.
        CalDavCollection(owner, server.CalendarUrl("cal")).MakeCalendar();
    }
    const std::string wrong = "wrong-secret-Пароль";
    platform::CurlHttpClient client({server.User(), wrong});
    CalDavCollection collection(client, server.CalendarUrl("cal"));
    try {
        collection.ListAll();
        FAIL() << "listed with a wrong password";
    } catch (const Error& error) {
        EXPECT_EQ(error.Said().id, MessageId::ServerRefusedUser);
        EXPECT_EQ(
            error.Said().arguments,
            (std::vector<std::string>{"127.0.0.1:" + std::to_string(server.Port()), "alice"}));
        // The arguments alone do not prove it: the finished text in both languages must lack the
        // password too.
        for (const Language language : {Language::English, Language::Russian}) {
            EXPECT_EQ(MessageText(error.Said(), language).find(wrong), std::string::npos);
        }
    }
    // Another user's calendar is refused even with the right password.
    platform::CurlHttpClient owner({server.User(), server.Password()});
    CalDavCollection others(owner,
                            "http://127.0.0.1:" + std::to_string(server.Port()) + "/bob/cal/");
    EXPECT_THROW(others.Capabilities(), Error);
}

} // namespace
} // namespace ternak::testing
