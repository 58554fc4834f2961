#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ternak::sync {

// One <response> of a 207 Multi-Status reply: a resource and what the reply says of it. Only the
// properties of a propstat whose status is 2xx count.
struct DavResource {
    std::string href; // as the server wrote it, spaces around it dropped
    // The response's own status, as a sync-collection report gives a removed member's 404; 0
    // when the response carries propstats instead.
    int status = 0;
    bool hasEtag = false;
    std::string etag; // with its quotes, as If-Match wants it back
    bool hasCalendarData = false;
    std::string calendarData;
    std::string syncToken; // the DAV:sync-token property (of a collection)
    bool isCollection = false;
    bool isCalendar = false;
    // DAV:supported-report-set names DAV:sync-collection (RFC 6578).
    bool offersSyncCollection = false;
};

struct Multistatus {
    std::vector<DavResource> responses;
    // The sync-collection report's new token, beside the responses; empty otherwise.
    std::string syncToken;
};

// A reply that is no Multi-Status document: not XML, another root, a DOCTYPE (refused, so no
// entity is ever expanded), nesting beyond reason. The text says why, in English.
class MultistatusError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a Multi-Status body by namespace (DAV: and urn:ietf:params:xml:ns:caldav) whatever
// prefixes the server uses.
Multistatus ParseMultistatus(std::string_view body);

// Whether a DAV:error body names the DAV: precondition or postcondition `name` (such as
// "valid-sync-token"). Anything else, HTML or no XML at all, names none.
bool NamesDavCondition(std::string_view body, std::string_view name);

} // namespace ternak::sync
