#include "common/large_buffer.h"

#include <windows.h>

namespace ternak {

// Large pages need a privilege that ordinary users lack; plain committed pages serve instead.
void* AllocateLargeBuffer(std::size_t size) {
    return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void FreeLargeBuffer(void* buffer, std::size_t) {
    if (buffer != nullptr) {
        VirtualFree(buffer, 0, MEM_RELEASE);
    }
}

// The Windows heap already gives blocks this large back to the system when they are freed.
void ReturnLargeBlocksOnFree() {}

} // namespace ternak
