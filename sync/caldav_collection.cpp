/*
 * Turns operations on a calendar collection into WebDAV and CalDAV requests and their replies into
 * results or errors. An operation sends through Send, picks out the statuses that mean something
 * to it, and hands the unexpected rest to Refuse. Multistatus bodies go through Parse, and the
 * hrefs of listed objects through MemberHref, whose canonical path identifies an object to the
 * caller. ETags carry the versions: listings, fetches and writes give them out, and Replace and
 * Remove need them back.
 */
#include "sync/caldav_collection.h"

#include "common/content_hash.h"
#include "common/errors.h"
#include "sync/dav_requests.h"

#include <stdexcept>
#include <utility>

namespace ternak::sync {
namespace {

constexpr std::string_view XmlType = "application/xml; charset=utf-8";
constexpr std::string_view CalendarType = "text/calendar; charset=utf-8";
// Longer names are shortened: some servers keep objects as files, whose names have limits.
constexpr std::size_t MaxEncodedName = 120;
// Counted in bytes of the UID itself, not of its encoded form.
constexpr std::size_t KeptUidBytes = 40;

bool Succeeded(int status) {
    return status >= 200 && status <= 299;
}

// If-Match compares quoted ETags; a server that lists them bare still wants them quoted.
std::string Quoted(std::string_view etag) {
    // A bare abc becomes "abc", while "abc" and W/"abc" stay as they are.
    if (etag.starts_with('"') || etag.starts_with("W/")) {
        return std::string(etag);
    }
    return "\"" + std::string(etag) + "\"";
}

// A weak ETag cannot be matched for a write; the caller fetches the object instead.
std::string StrongEtag(std::string etag) {
    // The empty ETag differs from the one the server lists next, which makes the sync read the
    // object again.
    return etag.starts_with("W/") ? std::string() : etag;
}

Url CollectionUrl(std::string_view text) {
    Url url = CheckedUrl(std::string(text));
    url.path = CanonicalPath(url.path);
    // The slash makes the path usable as a prefix for members: /cal would also match
    // /calendar2/a.ics, /cal/ does not.
    if (!url.path.ends_with('/')) {
        url.path += '/';
    }
    // Member URLs are copies of this one, so a query left here would go out with each of them.
    url.query.clear();
    return url;
}

} // namespace

// The client is held by reference and must outlive the collection.
CalDavCollection::CalDavCollection(HttpClient& client, std::string_view collectionUrl)
    : client_(client), url_(CollectionUrl(collectionUrl)) {}

HttpResponse CalDavCollection::Send(std::string method, const Url& url, HttpHeaders headers,
                                    std::string body) {
    return client_.Send({std::move(method), url.Text(), std::move(headers), std::move(body)});
}

// Reads 401 and 403 as a refused user whatever the method, so an operation for which one of them
// means something else must test for it before calling this.
[[noreturn]] void CalDavCollection::Refuse(const HttpResponse& response,
                                           const std::string& method) const {
    if (response.status == 401 || response.status == 403) {
        throw Error(MessageId::ServerRefusedUser, {url_.Server(), client_.User()});
    }
    throw Error(MessageId::UnexpectedServerStatus,
                {url_.Server(), method, std::to_string(response.status)});
}

Multistatus CalDavCollection::Parse(const HttpResponse& response) const {
    try {
        return ParseMultistatus(response.body);
    } catch (const MultistatusError& error) {
        throw Error(MessageId::UnreadableServerReply, {url_.Server(), error.what()});
    }
}

// The href as a path on the collection's server; another server's is refused, whatever the
// operation, so that nothing is ever sent there.
std::optional<std::string> CalDavCollection::MemberHref(std::string_view href) const {
    const std::optional<Url> resolved = Resolve(url_, href);
    if (!resolved || !SameServer(*resolved, url_)) {
        throw Error(MessageId::ForeignServerObject, {url_.Server(), std::string(href)});
    }
    const std::string path = CanonicalPath(resolved->path);
    // With the collection at /cal/, the href /cal/a.ics gives its path; /cal/ itself and
    // /other/a.ics give nothing. The length test drops the collection's own entry, which a reply
    // may list among its members.
    if (path.size() <= url_.path.size() || !path.starts_with(url_.path)) {
        return std::nullopt;
    }
    return path;
}

// The strict form of MemberHref, for hrefs the caller supplies: one outside the collection raises
// an error instead of being skipped. Scheme and server come from the collection's address, and the
// href gives just the path.
Url CalDavCollection::Member(std::string_view href) const {
    const std::optional<std::string> path = MemberHref(href);
    if (!path) {
        throw Error(MessageId::ForeignServerObject, {url_.Server(), std::string(href)});
    }
    Url url = url_;
    url.path = *path;
    return url;
}

CollectionCapabilities CalDavCollection::Capabilities() {
    const HttpResponse response =
        Send("PROPFIND", url_, {{"Depth", "0"}, {"Content-Type", std::string(XmlType)}},
             CollectionPropfindBody());
    if (response.status == 404) {
        throw Error(MessageId::NoCalendarAt, {url_.Text()});
    }
    if (response.status != 207) {
        Refuse(response, "PROPFIND");
    }
    const Multistatus reply = Parse(response);
    for (const DavResource& resource : reply.responses) {
        const std::optional<Url> href = Resolve(url_, resource.href);
        // Entries for other addresses are passed over. Both sides are canonical paths, so a
        // collection whose href lacks the final slash does not match.
        if (!href || CanonicalPath(href->path) != url_.path) {
            continue;
        }
        // The collection itself was found and is no calendar, so the search ends in the same error
        // as finding no entry.
        if (!resource.isCalendar) {
            break;
        }
        // A token counts as support even when the report is not among those offered.
        return {resource.offersSyncCollection || !resource.syncToken.empty(), resource.syncToken};
    }
    throw Error(MessageId::NoCalendarAt, {url_.Text()});
}

Listing CalDavCollection::ListAll() {
    Listing listing;
    // The token is taken before the listing. A change made between the two requests is then
    // reported again by the next ChangesSince; a token taken afterwards would hide it.
    listing.syncToken = Capabilities().syncToken;
    const HttpResponse response =
        Send("REPORT", url_, {{"Depth", "1"}, {"Content-Type", std::string(XmlType)}},
             EventEtagsQueryBody());
    if (response.status == 404) {
        throw Error(MessageId::NoCalendarAt, {url_.Text()});
    }
    if (response.status != 207) {
        Refuse(response, "REPORT");
    }
    for (const DavResource& resource : Parse(response).responses) {
        // Status 0 is let through like a 2xx; an entry with any other status is left out of the
        // listing.
        if (resource.status != 0 && !Succeeded(resource.status)) {
            continue;
        }
        if (const std::optional<std::string> href = MemberHref(resource.href)) {
            listing.objects.push_back({*href, resource.etag});
        }
    }
    return listing;
}

std::optional<Changes> CalDavCollection::ChangesSince(std::string_view token) {
    const HttpResponse response =
        Send("REPORT", url_, {{"Depth", "0"}, {"Content-Type", std::string(XmlType)}},
             SyncCollectionBody(token));
    // RFC 6578's answer to a token the server no longer knows. Xandikos fails on one with a
    // 500 instead; listing everything is right then too, and a server that is really broken
    // fails that listing with an error of its own.
    if (((response.status == 403 || response.status == 409) &&
         NamesDavCondition(response.body, "valid-sync-token")) ||
        (response.status == 500 && !token.empty())) {
        // Decided before Refuse, which would report the 403 as a refused user. A 500 to an empty
        // token does not come here and ends as an error below.
        return std::nullopt;
    }
    if (response.status == 404) {
        throw Error(MessageId::NoCalendarAt, {url_.Text()});
    }
    if (response.status != 207) {
        Refuse(response, "REPORT");
    }
    const Multistatus reply = Parse(response);
    Changes changes;
    // An empty token here makes the next sync list everything.
    changes.newToken = reply.syncToken;
    for (const DavResource& resource : reply.responses) {
        const std::optional<std::string> href = MemberHref(resource.href);
        if (!href) {
            continue;
        }
        // An entry with a failure status other than 404 is reported neither as changed nor as
        // removed.
        if (resource.status == 404) {
            changes.removed.push_back(*href);
        } else if (resource.status == 0 || Succeeded(resource.status)) {
            changes.changed.push_back({*href, resource.etag});
        }
    }
    return changes;
}

std::vector<CalendarObject> CalDavCollection::Fetch(const std::vector<std::string>& hrefs) {
    std::vector<CalendarObject> objects;
    // 450 hrefs make requests of 200, 200 and 50; an empty list sends none.
    for (std::size_t first = 0; first < hrefs.size(); first += FetchBatch) {
        std::vector<std::string> batch;
        for (std::size_t at = first; at < hrefs.size() && at < first + FetchBatch; ++at) {
            // An href outside the collection raises its error here, before its batch is sent.
            batch.push_back(Member(hrefs[at]).path);
        }
        const HttpResponse response =
            Send("REPORT", url_, {{"Depth", "1"}, {"Content-Type", std::string(XmlType)}},
                 CalendarMultigetBody(batch));
        if (response.status == 404) {
            throw Error(MessageId::NoCalendarAt, {url_.Text()});
        }
        if (response.status != 207) {
            Refuse(response, "REPORT");
        }
        for (DavResource& resource : Parse(response).responses) {
            // The result can be shorter than the list asked for and follows the order of the
            // replies, so callers match by href, not by position.
            if (!resource.hasCalendarData ||
                (resource.status != 0 && !Succeeded(resource.status))) {
                continue;
            }
            if (const std::optional<std::string> href = MemberHref(resource.href)) {
                objects.push_back({*href, resource.etag, std::move(resource.calendarData)});
            }
        }
    }
    return objects;
}

WriteResult CalDavCollection::Create(std::string_view name, std::string_view icalendar) {
    // An empty name would aim the PUT at the collection's own address.
    if (name.empty()) {
        throw std::invalid_argument("an object needs a name");
    }
    Url url = url_;
    url.path += PercentEncode(name);
    const HttpResponse response =
        Send("PUT", url, {{"Content-Type", std::string(CalendarType)}, {"If-None-Match", "*"}},
             std::string(icalendar));
    // If-None-Match with * makes the server answer 412 when the name is taken, so an object made
    // meanwhile by another machine is not overwritten.
    if (response.status == 412) {
        return {WriteOutcome::PreconditionFailed, url.path, {}};
    }
    if (!Succeeded(response.status)) {
        Refuse(response, "PUT");
    }
    return {WriteOutcome::Done, url.path, StrongEtag(response.Header("ETag"))};
}

WriteResult CalDavCollection::Replace(std::string_view href, std::string_view icalendar,
                                      std::string_view etag) {
    // Without a version, If-Match would carry an empty pair of quotes.
    if (etag.empty()) {
        throw std::invalid_argument("a replacement needs the version it replaces");
    }
    const Url url = Member(href);
    const HttpResponse response =
        Send("PUT", url, {{"Content-Type", std::string(CalendarType)}, {"If-Match", Quoted(etag)}},
             std::string(icalendar));
    // An object gone meanwhile has changed as much as one changed.
    if (response.status == 412 || response.status == 404) {
        return {WriteOutcome::PreconditionFailed, url.path, {}};
    }
    if (!Succeeded(response.status)) {
        Refuse(response, "PUT");
    }
    return {WriteOutcome::Done, url.path, StrongEtag(response.Header("ETag"))};
}

WriteOutcome CalDavCollection::Remove(std::string_view href, std::string_view etag) {
    if (etag.empty()) {
        throw std::invalid_argument("a removal needs the version it removes");
    }
    const HttpResponse response = Send("DELETE", Member(href), {{"If-Match", Quoted(etag)}}, {});
    if (response.status == 412) {
        return WriteOutcome::PreconditionFailed;
    }
    // Here 404 is success, while Replace takes it as a failed precondition: a removal has reached
    // its goal, a replacement has lost its target.
    if (response.status == 404 || Succeeded(response.status)) {
        return WriteOutcome::Done;
    }
    // Refuse never returns, so no value is needed after it.
    Refuse(response, "DELETE");
}

void CalDavCollection::MakeCalendar() {
    const HttpResponse response = Send("MKCALENDAR", url_, {}, {});
    // 405: there is something at the address already; Capabilities tells whether a calendar.
    if (!Succeeded(response.status) && response.status != 405) {
        Refuse(response, "MKCALENDAR");
    }
}

std::string ObjectName(std::string_view uid) {
    // The limit applies to the encoded length, which grows for non-ASCII text: 30 Cyrillic letters
    // are 60 bytes and 180 encoded characters, so they are shortened. The name returned is still
    // unencoded, since Create encodes it.
    if (PercentEncode(uid).size() <= MaxEncodedName) {
        return std::string(uid) + ".ics";
    }
    // Cut between characters, never inside a UTF-8 sequence.
    std::size_t keep = KeptUidBytes;
    // Index 40 exists: a byte encodes to at most three characters, so more than 120 of them need
    // at least 41 bytes. For one ASCII letter followed by two-byte letters, byte 40 is the second
    // half of a letter and the cut moves to 39.
    while (keep > 0 && (static_cast<unsigned char>(uid[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    // The hash covers the whole UID, so UIDs with the same beginning get different names, while
    // one UID gives the same name each time and a second Create meets the first object.
    return std::string(uid.substr(0, keep)) + "-" + ContentHash(uid) + ".ics";
}

} // namespace ternak::sync
