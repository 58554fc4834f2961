/*
 * Reads WebDAV replies as a stream of expat events, without building a tree. Reader owns the
 * parser, counts the depth and passes each element's start and end to a subclass, which decides by
 * depth and name what to keep. Text is collected by pointing `capture` at a string, which the text
 * handler then fills. MultistatusReader gathers resources this way, while ConditionReader only
 * looks for one name. A reader serves a single document, and its result counts only once Read has
 * returned without a failure.
 */
#include "sync/multistatus.h"

#include "common/trimmed.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstddef>
#include <expat.h>
#include <memory>
#include <optional>

namespace ternak::sync {
namespace {

// expat gives a namespaced name as the namespace, this separator and the local name.
constexpr char Separator = ' ';
constexpr std::string_view Dav = "DAV:";
constexpr std::string_view CalDav = "urn:ietf:params:xml:ns:caldav";
// Far deeper than any Multi-Status reply goes.
constexpr std::size_t MaxDepth = 64;
// 1 MiB, which fits the int that XML_Parse takes as a length.
constexpr std::size_t ChunkSize = std::size_t{1} << 20;

struct Name {
    std::string_view space;
    std::string_view local;

    bool Is(std::string_view ns, std::string_view name) const {
        return space == ns && local == name;
    }
};

// "DAV: href" gives "DAV:" and "href"; a name in no namespace gets an empty space and so matches
// none of the checks here. The views point into expat's string and hold only during the callback,
// so a name needed later must be copied.
Name Split(const XML_Char* full) {
    const std::string_view text(full);
    const std::size_t separator = text.rfind(Separator);
    if (separator == std::string_view::npos) {
        return {{}, text};
    }
    return {text.substr(0, separator), text.substr(separator + 1)};
}

// "HTTP/1.1 404 Not Found" -> 404; 0 when it is no status line.
int StatusCode(std::string_view line) {
    const std::size_t space = line.find(' ');
    if (!line.starts_with("HTTP/") || space == std::string_view::npos) {
        return 0;
    }
    // substr stops at the end of the line, so "HTTP/1.1 40" yields two characters, which the size
    // check below refuses. Text like "4x4" fails too, because from_chars stops before the third
    // character.
    const std::string_view digits = line.substr(space + 1, 3);
    int code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    if (error != std::errc{} || end != digits.data() + digits.size() || digits.size() != 3) {
        return 0;
    }
    return code;
}

using ParserHandle = std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)>;

// The parts every reader here shares: the parser, the refused DOCTYPE, the depth limit.
class Reader {
public:
    Reader() : parser_(XML_ParserCreateNS(nullptr, Separator), &XML_ParserFree) {
        if (!parser_) {
            throw std::bad_alloc();
        }
        XML_SetUserData(parser_.get(), this);
        XML_SetElementHandler(parser_.get(), &Reader::OnStart, &Reader::OnEnd);
        XML_SetCharacterDataHandler(parser_.get(), &Reader::OnText);
        XML_SetStartDoctypeDeclHandler(parser_.get(), &Reader::OnDoctype);
    }
    virtual ~Reader() = default;
    // expat keeps this object's address as its user data, so the reader must stay where it was
    // made.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Reads the whole body; the failure's reason, or nothing.
    std::optional<std::string> Read(std::string_view body) {
        // A body of 2.5 MiB goes in as 1, 1 and 0.5 MiB. An empty body still gets one final call,
        // in which expat reports the missing root element.
        while (true) {
            const std::size_t size = std::min(body.size(), ChunkSize);
            const bool last = size == body.size();
            if (XML_Parse(parser_.get(), body.data(), static_cast<int>(size), last) !=
                XML_STATUS_OK) {
                // A stop asked for by Fail also makes XML_Parse return an error, so the recorded
                // reason comes first; expat's own would only say that parsing was aborted.
                if (failure_) {
                    return failure_;
                }
                return std::string("not well-formed XML (") +
                       XML_ErrorString(XML_GetErrorCode(parser_.get())) + " at line " +
                       std::to_string(XML_GetCurrentLineNumber(parser_.get())) + ")";
            }
            if (last) {
                return failure_;
            }
            body.remove_prefix(size);
        }
    }

protected:
    virtual void Start(Name name, std::size_t depth, const XML_Char** attributes) = 0;
    virtual void End(Name name, std::size_t depth) = 0;

    void Fail(std::string reason) {
        // The first reason is kept, since expat may still deliver a few callbacks after being
        // stopped and one of them could fail again.
        if (!failure_) {
            failure_ = std::move(reason);
        }
        XML_StopParser(parser_.get(), XML_FALSE);
    }

    // Text goes to `capture` while it is set.
    std::string* capture = nullptr;

private:
    static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* reader = static_cast<Reader*>(data);
        // The root has depth 1, so 64 levels pass and the 65th fails.
        if (++reader->depth_ > MaxDepth) {
            reader->Fail("elements nested deeper than " + std::to_string(MaxDepth) + " levels");
            return;
        }
        reader->Start(Split(name), reader->depth_, attributes);
    }
    static void XMLCALL OnEnd(void* data, const XML_Char* name) {
        auto* reader = static_cast<Reader*>(data);
        // The depth drops only after End has run, so an element's Start and End see the same
        // number.
        reader->End(Split(name), reader->depth_);
        --reader->depth_;
    }
    static void XMLCALL OnText(void* data, const XML_Char* text, int length) {
        auto* reader = static_cast<Reader*>(data);
        if (reader->capture != nullptr) {
            // Appends, because expat may deliver one run of text in several calls.
            reader->capture->append(text, static_cast<std::size_t>(length));
        }
    }
    // No document type, so no entity of one is ever declared, let alone expanded.
    static void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                  int) {
        static_cast<Reader*>(data)->Fail("a document type declaration, which is not accepted");
    }

    ParserHandle parser_;
    std::size_t depth_ = 0;
    std::optional<std::string> failure_;
};

// Follows the document by depth: the root at 1, responses at 2, their href, status and propstats
// at 3, prop at 4, properties at 5 and their contents below. The in... flags record whether the
// enclosing elements are the expected ones, so a familiar name in another place is ignored.
class MultistatusReader final : public Reader {
public:
    Multistatus result;

protected:
    void Start(Name name, std::size_t depth, const XML_Char**) override {
        if (depth == 1) {
            if (!name.Is(Dav, "multistatus")) {
                Fail("the root element is not DAV:multistatus");
            }
            return;
        }
        if (depth == 2) {
            if (name.Is(Dav, "response")) {
                resource_ = DavResource{};
                inResponse_ = true;
                hrefTaken_ = false;
            } else if (name.Is(Dav, "sync-token")) {
                Capture(result.syncToken);
            }
            return;
        }
        if (!inResponse_) {
            return;
        }
        if (depth == 3) {
            // Only a response's first href names it; a later one would clear it through Capture.
            if (name.Is(Dav, "href") && !hrefTaken_) {
                Capture(resource_.href);
            } else if (name.Is(Dav, "status")) {
                Capture(statusText_);
            } else if (name.Is(Dav, "propstat")) {
                // Properties are gathered apart from the resource because the propstat's status
                // may come after them; the end of the propstat decides whether they count.
                properties_ = DavResource{};
                propstatStatus_.clear();
                inPropstat_ = true;
            }
            return;
        }
        if (!inPropstat_) {
            return;
        }
        if (depth == 4) {
            if (name.Is(Dav, "status")) {
                Capture(propstatStatus_);
            }
            inProp_ = name.Is(Dav, "prop");
            return;
        }
        if (!inProp_) {
            return;
        }
        if (depth == 5) {
            if (name.Is(Dav, "getetag")) {
                properties_.hasEtag = true;
                Capture(properties_.etag);
            } else if (name.Is(CalDav, "calendar-data")) {
                properties_.hasCalendarData = true;
                Capture(properties_.calendarData);
            } else if (name.Is(Dav, "sync-token")) {
                Capture(properties_.syncToken);
            }
            // Copied so that elements deeper down can tell which property they are in, for example
            // "DAV: resourcetype".
            propertyName_ = std::string(name.space) + Separator + std::string(name.local);
            return;
        }
        // Inside a property: the kinds of a resource, the reports a collection offers (wrapped
        // in DAV:report as RFC 3253 has it, or not, as Xandikos writes them).
        if (propertyName_ == std::string(Dav) + Separator + "resourcetype" && depth == 6) {
            // Each child sets its own flag, so a calendar collection, which lists both kinds, ends
            // up with both.
            properties_.isCollection |= name.Is(Dav, "collection");
            properties_.isCalendar |= name.Is(CalDav, "calendar");
        } else if (propertyName_ == std::string(Dav) + Separator + "supported-report-set" &&
                   name.Is(Dav, "sync-collection")) {
            // The depth is left unchecked since it varies: 8 inside a DAV:report wrapper, 7
            // without one.
            properties_.offersSyncCollection = true;
        }
    }

    void End(Name name, std::size_t depth) override {
        // The end of any element stops the capture, which keeps the whitespace between elements
        // out of the collected text.
        capture = nullptr;
        if (depth == 2 && inResponse_ && name.Is(Dav, "response")) {
            inResponse_ = false;
            resource_.href = std::string(Trimmed(resource_.href));
            resource_.status = StatusCode(Trimmed(statusText_));
            // Cleared so that a following response without a status of its own gets 0 and not this
            // one's code.
            statusText_.clear();
            // A response without an href names nothing.
            if (!resource_.href.empty()) {
                result.responses.push_back(std::move(resource_));
            }
        } else if (depth == 2 && name.Is(Dav, "sync-token")) {
            result.syncToken = std::string(Trimmed(result.syncToken));
        } else if (depth == 3 && inResponse_ && name.Is(Dav, "href")) {
            hrefTaken_ = true;
        } else if (depth == 3 && inPropstat_ && name.Is(Dav, "propstat")) {
            inPropstat_ = false;
            MergePropstat();
        } else if (depth == 4) {
            inProp_ = false;
        } else if (depth == 5) {
            propertyName_.clear();
        }
    }

private:
    // Keeps a pointer to the target, which must therefore live until the element ends; the callers
    // pass members of this reader.
    void Capture(std::string& target) {
        target.clear();
        capture = &target;
    }

    // A propstat without a status is taken as found, as lenient clients do.
    void MergePropstat() {
        const std::string_view status = Trimmed(propstatStatus_);
        const int code = StatusCode(status);
        // A status that is present but unreadable gives code 0 and drops the propstat, as a 404
        // does; only an absent or blank one is let through.
        if (!status.empty() && (code < 200 || code > 299)) {
            return;
        }
        // Copies just what this propstat carried, so several successful ones add up in one
        // resource. The ETag is trimmed, whereas the calendar text is moved over exactly as
        // received.
        if (properties_.hasEtag) {
            resource_.hasEtag = true;
            resource_.etag = std::string(Trimmed(properties_.etag));
        }
        if (properties_.hasCalendarData) {
            resource_.hasCalendarData = true;
            resource_.calendarData = std::move(properties_.calendarData);
        }
        if (!properties_.syncToken.empty()) {
            resource_.syncToken = std::string(Trimmed(properties_.syncToken));
        }
        resource_.isCollection |= properties_.isCollection;
        resource_.isCalendar |= properties_.isCalendar;
        resource_.offersSyncCollection |= properties_.offersSyncCollection;
    }

    DavResource resource_;
    DavResource properties_;
    std::string statusText_;
    std::string propstatStatus_;
    std::string propertyName_;
    bool inResponse_ = false;
    bool hrefTaken_ = false;
    bool inPropstat_ = false;
    bool inProp_ = false;
};

// Looks only at the root's direct children, so the same name nested deeper does not count.
class ConditionReader final : public Reader {
public:
    // Keeps a view of the name, which must outlive the reader.
    explicit ConditionReader(std::string_view name) : name_(name) {}
    bool named = false;

protected:
    void Start(Name name, std::size_t depth, const XML_Char**) override {
        if (depth == 1 && !name.Is(Dav, "error")) {
            Fail("the root element is not DAV:error");
        } else if (depth == 2 && name.Is(Dav, name_)) {
            named = true;
        }
    }
    void End(Name, std::size_t) override {}

private:
    std::string_view name_;
};

} // namespace

Multistatus ParseMultistatus(std::string_view body) {
    MultistatusReader reader;
    if (const std::optional<std::string> failure = reader.Read(body)) {
        throw MultistatusError(*failure);
    }
    // A member is not moved implicitly on return, so std::move spares copying all the responses.
    return std::move(reader.result);
}

bool NamesDavCondition(std::string_view body, std::string_view name) {
    ConditionReader reader(name);
    // Read has to run first, as it sets `named`. A body that names the condition and then turns
    // out malformed counts as naming none.
    return !reader.Read(body) && reader.named;
}

} // namespace ternak::sync
