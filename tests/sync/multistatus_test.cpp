#include "sync/multistatus.h"

#include <string>

#include <gtest/gtest.h>

namespace ternak::sync {
namespace {

// Replies as Radicale 3.1.8 and Xandikos 0.2.8 wrote them: Radicale puts DAV: in the default
// namespace and the token before the responses, Xandikos prefixes everything (ns0, ns1) and puts
// the token last.
constexpr const char* RadicaleEtags =
    R"(<?xml version='1.0' encoding='utf-8'?>
<multistatus xmlns="DAV:"><response><href>/alice/cal/a1%40x.ics</href><propstat><prop><getetag>"5947a4563e99e16bd508b2aea26371605c5d35e8154e7107e916b7bb1863d766"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)";

constexpr const char* XandikosEtags =
    R"(<ns0:multistatus xmlns:ns0="DAV:"><ns0:response><ns0:href>/user/calendars/calendar/a1%40x.ics</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK</ns0:status><ns0:prop><ns0:getetag>"d2423a1b3ca3c95146d98de21340e6fc23b94d37"</ns0:getetag></ns0:prop></ns0:propstat></ns0:response></ns0:multistatus>)";

constexpr const char* RadicaleMultiget =
    R"(<?xml version='1.0' encoding='utf-8'?>
<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><response><href>/alice/cal/missing.ics</href><status>HTTP/1.1 404 Not Found</status></response><response><href>/alice/cal/a1%40x.ics</href><propstat><prop><getetag>"5947a4"</getetag><C:calendar-data>BEGIN:VCALENDAR
VERSION:2.0
BEGIN:VEVENT
UID:a1@x
SUMMARY:День рождения &amp; ужин
END:VEVENT
END:VCALENDAR
</C:calendar-data></prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)";

constexpr const char* XandikosMultiget =
    R"(<ns0:multistatus xmlns:ns0="DAV:" xmlns:ns1="urn:ietf:params:xml:ns:caldav"><ns0:response><ns0:href>/user/calendars/calendar/a1%40x.ics</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK</ns0:status><ns0:prop><ns0:getetag>"d2423a"</ns0:getetag><ns1:calendar-data>BEGIN:VCALENDAR
VERSION:2.0
BEGIN:VEVENT
SUMMARY:День рождения &amp; ужин
UID:a1@x
END:VEVENT
END:VCALENDAR
</ns1:calendar-data></ns0:prop></ns0:propstat></ns0:response><ns0:response><ns0:href>/user/calendars/calendar/missing.ics</ns0:href><ns0:status>HTTP/1.1 404 Not Found</ns0:status></ns0:response></ns0:multistatus>)";

TEST(MultistatusTest, EtagListingsOfBothServers) {
    const struct {
        const char* body;
        const char* href;
        const char* etag;
    } cases[] = {
        {RadicaleEtags, "/alice/cal/a1%40x.ics",
         R"("5947a4563e99e16bd508b2aea26371605c5d35e8154e7107e916b7bb1863d766")"},
        {XandikosEtags, "/user/calendars/calendar/a1%40x.ics",
         R"("d2423a1b3ca3c95146d98de21340e6fc23b94d37")"},
    };
    for (const auto& c : cases) {
        const Multistatus reply = ParseMultistatus(c.body);
        ASSERT_EQ(reply.responses.size(), 1u) << c.body;
        const DavResource& object = reply.responses[0];
        EXPECT_EQ(object.href, c.href);
        EXPECT_EQ(object.status, 0);
        EXPECT_TRUE(object.hasEtag);
        EXPECT_EQ(object.etag, c.etag);
        EXPECT_FALSE(object.hasCalendarData);
        EXPECT_TRUE(reply.syncToken.empty());
    }
}

TEST(MultistatusTest, MultigetsOfBothServersKeepTheTextAndTellTheMissing) {
    for (const char* body : {RadicaleMultiget, XandikosMultiget}) {
        const Multistatus reply = ParseMultistatus(body);
        ASSERT_EQ(reply.responses.size(), 2u) << body;
        int found = 0;
        for (const DavResource& object : reply.responses) {
            if (object.href.ends_with("missing.ics")) {
                EXPECT_EQ(object.status, 404);
                EXPECT_FALSE(object.hasEtag);
                EXPECT_FALSE(object.hasCalendarData);
                continue;
            }
            ++found;
            EXPECT_EQ(object.status, 0);
            EXPECT_TRUE(object.hasCalendarData);
            EXPECT_TRUE(object.calendarData.starts_with("BEGIN:VCALENDAR\nVERSION:2.0\n"));
            EXPECT_NE(object.calendarData.find("SUMMARY:День рождения & ужин\n"),
                      std::string::npos);
            EXPECT_TRUE(object.calendarData.ends_with("END:VCALENDAR\n"));
        }
        EXPECT_EQ(found, 1);
    }
}

TEST(MultistatusTest, SyncReportsOfBothServersGiveRemovedMembersAndTheToken) {
    const struct {
        const char* body;
        const char* token;
    } cases[] = {
        {R"(<?xml version='1.0' encoding='utf-8'?>
<multistatus xmlns="DAV:"><sync-token>http://radicale.org/ns/sync/f87a82f5</sync-token><response><href>/alice/cal/a1%40x.ics</href><status>HTTP/1.1 404 Not Found</status></response><response><href>/alice/cal/b.ics</href><propstat><prop><getetag>"b1"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)",
         "http://radicale.org/ns/sync/f87a82f5"},
        {R"(<ns0:multistatus xmlns:ns0="DAV:"><ns0:response><ns0:href>/user/calendars/calendar/a1%40x.ics</ns0:href><ns0:status>HTTP/1.1 404 Not Found</ns0:status></ns0:response><ns0:response><ns0:href>/user/calendars/calendar/b.ics</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK</ns0:status><ns0:prop><ns0:getetag>"b1"</ns0:getetag></ns0:prop></ns0:propstat></ns0:response><ns0:sync-token>ae4423fea231573dd53ab2567fdc26cd3f98a7ca</ns0:sync-token></ns0:multistatus>)",
         "ae4423fea231573dd53ab2567fdc26cd3f98a7ca"},
    };
    for (const auto& c : cases) {
        const Multistatus reply = ParseMultistatus(c.body);
        EXPECT_EQ(reply.syncToken, c.token);
        ASSERT_EQ(reply.responses.size(), 2u);
        EXPECT_EQ(reply.responses[0].status, 404);
        EXPECT_TRUE(reply.responses[0].href.ends_with("/a1%40x.ics"));
        EXPECT_EQ(reply.responses[1].status, 0);
        EXPECT_EQ(reply.responses[1].etag, R"("b1")");
        // The report's token is not a property of any member.
        EXPECT_TRUE(reply.responses[1].syncToken.empty());
    }
}

TEST(MultistatusTest, CollectionPropertiesOfBothServers) {
    const char* cases[] = {
        // Radicale wraps each report in DAV:report, as RFC 3253 has it.
        R"(<?xml version='1.0' encoding='utf-8'?>
<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><response><href>/alice/cal/</href><propstat><prop><supported-report-set><supported-report><report><expand-property /></report></supported-report><supported-report><report><sync-collection /></report></supported-report><supported-report><report><C:calendar-multiget /></report></supported-report></supported-report-set><sync-token>http://radicale.org/ns/sync/e3b0c442</sync-token><resourcetype><C:calendar /><collection /></resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)",
        // Xandikos names the reports directly.
        R"(<ns0:multistatus xmlns:ns0="DAV:" xmlns:ns3="urn:ietf:params:xml:ns:caldav"><ns0:response><ns0:href>/user/calendars/calendar/</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK</ns0:status><ns0:prop><ns0:resourcetype><ns0:collection /><ns3:calendar /></ns0:resourcetype><ns0:supported-report-set><ns0:supported-report><ns3:calendar-multiget /></ns0:supported-report><ns0:supported-report><ns0:sync-collection /></ns0:supported-report></ns0:supported-report-set><ns0:sync-token>e3b0c442</ns0:sync-token></ns0:prop></ns0:propstat></ns0:response></ns0:multistatus>)",
    };
    for (const char* body : cases) {
        const Multistatus reply = ParseMultistatus(body);
        ASSERT_EQ(reply.responses.size(), 1u);
        const DavResource& collection = reply.responses[0];
        EXPECT_TRUE(collection.isCollection);
        EXPECT_TRUE(collection.isCalendar);
        EXPECT_TRUE(collection.offersSyncCollection);
        EXPECT_TRUE(collection.syncToken.ends_with("e3b0c442"));
        EXPECT_TRUE(reply.syncToken.empty());
    }
}

TEST(MultistatusTest, ANamespaceCountsNotItsPrefix) {
    // Odd prefixes, a namespace rebound inside, spaces around the values, CDATA, a property the
    // server has not (404 propstat) beside those it has, an element of another namespace that
    // merely shares a local name.
    const Multistatus reply = ParseMultistatus(
        R"(<?xml version="1.0" encoding="UTF-8"?>
<D:multistatus xmlns:D="DAV:" xmlns:cal="urn:ietf:params:xml:ns:caldav" xmlns:x="urn:other">
  <D:response>
    <D:href>
      /dav/cal/one.ics
    </D:href>
    <D:propstat>
      <D:prop><D:getetag/><x:sync-token>not this</x:sync-token></D:prop>
      <D:status>HTTP/1.1 404 Not Found</D:status>
    </D:propstat>
    <D:propstat>
      <D:prop><cal:calendar-data><![CDATA[BEGIN:VCALENDAR
<&>
END:VCALENDAR
]]></cal:calendar-data><x:getetag>"other"</x:getetag></D:prop>
      <D:status>HTTP/1.1 200 OK</D:status>
    </D:propstat>
  </D:response>
  <response xmlns="DAV:"><href>/dav/cal/two.ics</href>
    <propstat><prop><getetag>  "two"  </getetag><resourcetype><D:calendar/></resourcetype></prop>
    <status>HTTP/1.1 200 OK</status></propstat></response>
  <D:response><D:status>HTTP/1.1 200 OK</D:status></D:response>
  <x:response><D:href>/dav/cal/three.ics</D:href></x:response>
</D:multistatus>)");
    ASSERT_EQ(reply.responses.size(), 2u);
    const DavResource& one = reply.responses[0];
    EXPECT_EQ(one.href, "/dav/cal/one.ics");
    EXPECT_FALSE(one.hasEtag) << one.etag;
    EXPECT_TRUE(one.syncToken.empty());
    EXPECT_TRUE(one.hasCalendarData);
    EXPECT_EQ(one.calendarData, "BEGIN:VCALENDAR\n<&>\nEND:VCALENDAR\n");
    const DavResource& two = reply.responses[1];
    EXPECT_EQ(two.href, "/dav/cal/two.ics");
    EXPECT_EQ(two.etag, R"("two")");
    // D:calendar is DAV:calendar here, not CalDAV's.
    EXPECT_FALSE(two.isCalendar);
}

TEST(MultistatusTest, EmptyListingHasNoResponses) {
    EXPECT_TRUE(ParseMultistatus(R"(<multistatus xmlns="DAV:"/>)").responses.empty());
    const Multistatus reply = ParseMultistatus(
        R"(<d:multistatus xmlns:d="DAV:"><d:sync-token> t-1 </d:sync-token></d:multistatus>)");
    EXPECT_TRUE(reply.responses.empty());
    EXPECT_EQ(reply.syncToken, "t-1");
}

TEST(MultistatusTest, RefusesWhatIsNoMultistatus) {
    const struct {
        const char* name;
        std::string body;
        const char* reason;
    } cases[] = {
        {"empty", "", "not well-formed"},
        {"HTML error page",
         "<html><head><title>502 Bad Gateway</title></head><body><hr><center>nginx</center>"
         "</body></html>",
         "root element"},
        {"HTML that is no XML", "<!DOCTYPE html><html><body><p>Oops<br></body></html>",
         "document type"},
        {"plain text", "Internal Server Error", "not well-formed"},
        {"multistatus of another namespace", R"(<multistatus xmlns="urn:x"/>)", "root element"},
        {"no namespace at all", "<multistatus/>", "root element"},
        {"cut short", R"(<d:multistatus xmlns:d="DAV:"><d:response><d:href>/a)", "not well-formed"},
        {"entity expansion",
         R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]><multistatus xmlns="DAV:"><response><href>&b;</href></response></multistatus>)",
         "document type"},
        {"external entity",
         R"(<?xml version="1.0"?><!DOCTYPE m SYSTEM "file:///etc/passwd"><multistatus xmlns="DAV:"/>)",
         "document type"},
        {"NUL bytes", R"(<multistatus xmlns="DAV:">)" + std::string(100, '\0') + "</multistatus>",
         "not well-formed"},
        {"nesting beyond the limit",
         [] {
             std::string body = R"(<multistatus xmlns="DAV:"><response>)";
             for (int i = 0; i < 100; ++i) {
                 body += "<x>";
             }
             for (int i = 0; i < 100; ++i) {
                 body += "</x>";
             }
             return body + "</response></multistatus>";
         }(),
         "deeper"},
        {"undeclared prefix", R"(<d:multistatus/>)", "not well-formed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseMultistatus(c.body);
            ADD_FAILURE() << "read as a Multi-Status reply";
        } catch (const MultistatusError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(MultistatusTest, ABodyOfManyChunksReadsWhole) {
    // Larger than the chunks the reader feeds expat, with a name across their border.
    const std::string text(3 << 20, 'x');
    const Multistatus reply = ParseMultistatus(
        R"(<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><response><href>/c/big.ics</href><propstat><prop><C:calendar-data>)" +
        text + "</C:calendar-data></prop></propstat></response></multistatus>");
    ASSERT_EQ(reply.responses.size(), 1u);
    EXPECT_EQ(reply.responses[0].calendarData.size(), text.size());
}

TEST(NamesDavConditionTest, FindsTheConditionOfADavError) {
    const struct {
        const char* body;
        bool named;
    } cases[] = {
        // Radicale's answer to an unknown sync token.
        {R"(<?xml version='1.0' encoding='utf-8'?>
<error xmlns="DAV:"><valid-sync-token /></error>)",
         true},
        {R"(<D:error xmlns:D="DAV:"><D:number-of-matches-within-limits/><D:valid-sync-token/></D:error>)",
         true},
        {R"(<D:error xmlns:D="DAV:"><D:number-of-matches-within-limits/></D:error>)", false},
        {R"(<error xmlns="DAV:"><x:valid-sync-token xmlns:x="urn:x"/></error>)", false},
        {R"(<error xmlns="urn:x"><valid-sync-token xmlns="DAV:"/></error>)", false},
        {"<html><body>valid-sync-token</body></html>", false},
        {"500 Internal Server Error\n\nServer got itself in trouble", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamesDavCondition(c.body, "valid-sync-token"), c.named) << c.body;
    }
}

} // namespace
} // namespace ternak::sync
