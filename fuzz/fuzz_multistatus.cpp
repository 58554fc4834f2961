// ParseMultistatus and NamesDavCondition on any server reply: only MultistatusError escapes, and
// every response it gives names its resource.

#include "invariant.h"
#include "sync/multistatus.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ternak::sync;
    using namespace ternak::fuzz;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    NamesDavCondition(body, "valid-sync-token");
    try {
        const Multistatus reply = ParseMultistatus(body);
        for (const DavResource& resource : reply.responses) {
            Require(!resource.href.empty(), "a response without an href");
            Require(resource.status >= 0 && resource.status <= 999, "a status beyond three digits");
            Require(resource.hasEtag || resource.etag.empty(), "an etag that was not there");
            Require(resource.hasCalendarData || resource.calendarData.empty(),
                    "calendar data that was not there");
        }
    } catch (const MultistatusError&) {
        // No Multi-Status reply.
    }
    return 0;
}
