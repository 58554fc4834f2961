/*
 * Ties libical's components and text buffers to unique_ptr, so each is freed on every way out of a
 * scope.
 */
#pragma once

#include <libical/ical.h>
#include <memory>

namespace ternak {

// Owners of what libical hands out.
struct IcalComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using IcalComponent = std::unique_ptr<icalcomponent, IcalComponentFree>;

struct IcalBufferFree {
    // Memory from libical goes back through its own function, not delete.
    void operator()(char* buffer) const { icalmemory_free_buffer(buffer); }
};
using IcalText = std::unique_ptr<char, IcalBufferFree>;

} // namespace ternak
