#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ternak::sync {

// A calendar object as listed: where it is and which version of it.
// An href here is always the object's absolute path on the collection's server, in one spelling
// (CanonicalPath), so that hrefs from listings, reports and writes compare equal.
struct ObjectVersion {
    std::string href;
    std::string etag; // empty when the server gave none: the caller fetches the object

    friend bool operator==(const ObjectVersion&, const ObjectVersion&) = default;
};

struct CalendarObject {
    std::string href;
    std::string etag;
    std::string icalendar;
};

struct Listing {
    std::vector<ObjectVersion> objects;
    std::string syncToken; // taken before the listing, so a change during it shows again later
};

struct Changes {
    std::vector<ObjectVersion> changed; // new or changed since the token
    std::vector<std::string> removed;
    std::string newToken;
};

enum class WriteOutcome {
    Done,
    // 412: the object changed (or came to exist, or went) since the caller saw it. The caller
    // fetches it again and merges.
    PreconditionFailed,
};

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Done;
    std::string href;
    std::string etag; // the new version's, when the server said it; else empty: fetch it
};

// A file name for the object of that UID: the UID with ".ics"; a very long one shortened and
// told apart by a hash of the whole.
std::string ObjectName(std::string_view uid);

// What sync asks of a calendar collection on a server. Failures to reach or use the server
// raise Error.
class RemoteCalendar {
public:
    virtual ~RemoteCalendar() = default;

    // The ETag of every VEVENT object, and the collection's sync token.
    virtual Listing ListAll() = 0;
    // What changed since `token`. Nothing when the server no longer knows the token (or keeps
    // none): then the caller lists everything.
    virtual std::optional<Changes> ChangesSince(std::string_view token) = 0;
    // The objects' texts; an object gone meanwhile is left out.
    virtual std::vector<CalendarObject> Fetch(const std::vector<std::string>& hrefs) = 0;
    // A new object of that file name (ObjectName), only where there is none yet.
    virtual WriteResult Create(std::string_view name, std::string_view icalendar) = 0;
    // The object, only if it is still at version `etag`.
    virtual WriteResult Replace(std::string_view href, std::string_view icalendar,
                                std::string_view etag) = 0;
    // Removes the object only if it is still at version `etag`; one already gone counts as
    // removed.
    virtual WriteOutcome Remove(std::string_view href, std::string_view etag) = 0;
    // Makes the calendar collection where there is none yet.
    virtual void MakeCalendar() = 0;
};

} // namespace ternak::sync
