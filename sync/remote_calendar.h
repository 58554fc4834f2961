#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ternak {

// A calendar object as the server last told of it: where it is and its version.
struct ObjectVersion {
    std::string href;
    std::string etag;

    friend bool operator==(const ObjectVersion&, const ObjectVersion&) = default;
};

struct CollectionListing {
    std::vector<ObjectVersion> objects;
    // Empty where the server keeps no history of changes.
    std::string syncToken;
};

struct CollectionChanges {
    std::vector<ObjectVersion> changed;
    std::vector<std::string> removed;
    std::string syncToken;
};

struct FetchedObject {
    std::string href;
    std::string etag;
    std::string text;
};

// Whether a write was made, or found the object other than the version it was meant for (a
// create found one already there): the caller takes the server's version first.
enum class WriteResult { Written, Outdated };

struct Write {
    WriteResult result = WriteResult::Written;
    ObjectVersion version;
};

// What sync asks of a calendar collection on a server (CalDAV). Failures to reach or use the
// server raise Error.
class RemoteCalendar {
public:
    virtual ~RemoteCalendar() = default;

    virtual CollectionListing ListAll() = 0;
    // What changed since the token; nothing when the server no longer knows the token.
    virtual std::optional<CollectionChanges> ChangesSince(const std::string& token) = 0;
    // The objects that are still there; one removed meanwhile is left out.
    virtual std::vector<FetchedObject> Fetch(const std::vector<std::string>& hrefs) = 0;
    // A new object named after the UID, only where there is none yet. The version's etag is empty
    // where the server did not say it.
    virtual Write Create(const std::string& uid, const std::string& text) = 0;
    // Only that version of the object is replaced, or removed.
    virtual Write Replace(const ObjectVersion& version, const std::string& text) = 0;
    virtual WriteResult Remove(const ObjectVersion& version) = 0;
};

} // namespace ternak
