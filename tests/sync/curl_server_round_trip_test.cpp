// The libcurl client against the real servers, below the CalDAV operations: a calendar object
// put and read back over plain HTTP requests.

#include "platform/network/curl_http_client.h"
#include "sync/server_kinds.h"

#include <gtest/gtest.h>

namespace ternak::testing {
namespace {

class CurlServerRoundTripTest : public ::testing::TestWithParam<ServerKind> {
protected:
    void SetUp() override {
        server_ = MakeServer(GetParam());
        server_->Start();
    }

    std::unique_ptr<CalDavServer> server_;
};

TEST_P(CurlServerRoundTripTest, PutObjectReadsBackWithItsEtag) {
    platform::CurlHttpClient client({server_->User(), server_->Password()});
    const std::string calendar = server_->CalendarUrl("round-trip");
    if (server_->MakesCalendars()) {
        ASSERT_EQ(client.Send({"MKCALENDAR", calendar, {}, {}}).status, 201);
    }
    const std::string ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//ternak//test//EN\r\n"
                            "BEGIN:VEVENT\r\nUID:round-trip-1\r\nDTSTAMP:20260101T000000Z\r\n"
                            "DTSTART;VALUE=DATE:20260105\r\nSUMMARY:Именины\r\nEND:VEVENT\r\n"
                            "END:VCALENDAR\r\n";
    const sync::HttpResponse put =
        client.Send({"PUT",
                     calendar + "round-trip-1.ics",
                     {{"Content-Type", "text/calendar; charset=utf-8"}, {"If-None-Match", "*"}},
                     ics});
    ASSERT_EQ(put.status, 201) << put.body;
    EXPECT_FALSE(put.Header("etag").empty());

    const sync::HttpResponse got = client.Send({"GET", calendar + "round-trip-1.ics", {}, {}});
    ASSERT_EQ(got.status, 200);
    EXPECT_EQ(got.Header("ETag"), put.Header("ETag"));
    EXPECT_NE(got.body.find("SUMMARY:Именины"), std::string::npos) << got.body;
    EXPECT_NE(got.Header("content-type").find("text/calendar"), std::string::npos);

    const sync::HttpResponse again =
        client.Send({"PUT",
                     calendar + "round-trip-1.ics",
                     {{"Content-Type", "text/calendar; charset=utf-8"}, {"If-None-Match", "*"}},
                     ics});
    EXPECT_EQ(again.status, 412);
}

INSTANTIATE_TEST_SUITE_P(Servers, CurlServerRoundTripTest,
                         ::testing::Values(ServerKind::Radicale, ServerKind::Xandikos),
                         ServerKindName);

} // namespace
} // namespace ternak::testing
