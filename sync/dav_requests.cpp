/*
 * Builds the XML bodies of the sync's requests by joining strings, with no XML library involved.
 * The builders share one declaration and one set of namespace bindings, and the tokens and hrefs
 * they are given pass through XmlEscaped before being joined in. Nothing is kept between calls, so
 * the functions can be called in any order.
 */
#include "sync/dav_requests.h"

namespace ternak::sync {
namespace {

constexpr std::string_view Declaration = R"(<?xml version="1.0" encoding="utf-8"?>)";
// Begins with a space because it follows the root element's name directly; without it the name and
// the first attribute would run together. The prefixes bound here have to match those written in
// the bodies below.
constexpr std::string_view Namespaces =
    R"( xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav")";

} // namespace

// Works in one pass over the bytes, so an ampersand it has just written is not escaped again: R&D
// becomes R&amp;D. Bytes of multibyte UTF-8 characters take the default branch unchanged.
std::string XmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string CollectionPropfindBody() {
    return std::string(Declaration) + "<d:propfind" + std::string(Namespaces) +
           "><d:prop><d:resourcetype/><d:supported-report-set/><d:sync-token/></d:prop>"
           "</d:propfind>";
}

std::string EventEtagsQueryBody() {
    return std::string(Declaration) + "<c:calendar-query" + std::string(Namespaces) +
           "><d:prop><d:getetag/></d:prop><c:filter><c:comp-filter name=\"VCALENDAR\">"
           "<c:comp-filter name=\"VEVENT\"/></c:comp-filter></c:filter></c:calendar-query>";
}

std::string SyncCollectionBody(std::string_view token) {
    return std::string(Declaration) + "<d:sync-collection" + std::string(Namespaces) +
           "><d:sync-token>" + XmlEscaped(token) +
           "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
           "</d:sync-collection>";
}

std::string CalendarMultigetBody(const std::vector<std::string>& hrefs) {
    std::string body = std::string(Declaration) + "<c:calendar-multiget" + std::string(Namespaces) +
                       "><d:prop><d:getetag/><c:calendar-data/></d:prop>";
    for (const std::string& href : hrefs) {
        body += "<d:href>" + XmlEscaped(href) + "</d:href>";
    }
    return body + "</c:calendar-multiget>";
}

} // namespace ternak::sync
