#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ternak::sync {

// The XML bodies the client sends: DAV: and CalDAV elements under fixed prefixes, every text
// from outside (hrefs, tokens) escaped.

// Text for an XML element's content or an attribute's value.
std::string XmlEscaped(std::string_view text);

// PROPFIND of a collection: its kind, the reports it offers, its sync token.
std::string CollectionPropfindBody();
// calendar-query REPORT for the ETag of every VEVENT object.
std::string EventEtagsQueryBody();
// sync-collection REPORT (RFC 6578, level 1) from `token`; an empty token asks for everything.
std::string SyncCollectionBody(std::string_view token);
// calendar-multiget REPORT of the objects' ETags and texts.
std::string CalendarMultigetBody(const std::vector<std::string>& hrefs);

} // namespace ternak::sync
