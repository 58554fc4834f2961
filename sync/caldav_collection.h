#pragma once

#include "sync/http_client.h"
#include "sync/multistatus.h"
#include "sync/remote_calendar.h"
#include "sync/url.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ternak::sync {

struct CollectionCapabilities {
    bool syncCollection = false; // the sync-collection report (RFC 6578) is there
    std::string syncToken;       // the collection's token now; empty without one
};

// One CalDAV calendar collection (RFC 4791) on its server, as the sync sees it. Every method is
// one or a few requests over the client; none keeps state between them.
//
// Failures raise ternak::Error: the server refusing the user (401, 403), no calendar at the
// address (404, or a collection that is no calendar), any other status the operation does not
// expect (naming the method and status), a reply that cannot be read, an href of another
// server; and whatever the client raises for the transport.
class CalDavCollection : public RemoteCalendar {
public:
    // Refuses an address that is not http or https, or that holds credentials.
    CalDavCollection(HttpClient& client, std::string_view collectionUrl);

    // The collection's address, ending in "/".
    const Url& Address() const { return url_; }

    CollectionCapabilities Capabilities();
    // The ETag of every VEVENT object, and the collection's sync token.
    Listing ListAll() override;
    // What changed since `token` (from a Listing, Capabilities or earlier Changes). Nothing when
    // the server no longer knows the token: then the caller lists everything.
    std::optional<Changes> ChangesSince(std::string_view token) override;
    // The objects' texts, in batches; an object gone meanwhile is left out.
    std::vector<CalendarObject> Fetch(const std::vector<std::string>& hrefs) override;

    // A new object named `name` (a file name such as ObjectName gives: percent-encoded here)
    // that must not exist yet.
    WriteResult Create(std::string_view name, std::string_view icalendar) override;
    // The object, if it is still at version `etag`.
    WriteResult Replace(std::string_view href, std::string_view icalendar,
                        std::string_view etag) override;
    // Removes the object if it is still at version `etag`; one already gone counts as removed.
    WriteOutcome Remove(std::string_view href, std::string_view etag) override;

    // Makes the calendar collection (MKCALENDAR), for a first setup and the tests; one that is
    // there already is fine.
    void MakeCalendar() override;

    // How many objects one calendar-multiget asks for.
    static constexpr std::size_t FetchBatch = 200;

private:
    HttpResponse Send(std::string method, const Url& url, HttpHeaders headers, std::string body);
    Url Member(std::string_view href) const;
    std::optional<std::string> MemberHref(std::string_view href) const;
    [[noreturn]] void Refuse(const HttpResponse& response, const std::string& method) const;
    Multistatus Parse(const HttpResponse& response) const;

    HttpClient& client_;
    Url url_;
};

} // namespace ternak::sync
