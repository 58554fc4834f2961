#include "common/large_buffer.h"

#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>

namespace ternak {
namespace {

constexpr std::size_t LargePage = std::size_t{2} << 20;
constexpr int LargeBlock = 1 << 20;

std::size_t InLargePages(std::size_t size) {
    return (size + LargePage - 1) / LargePage * LargePage;
}

} // namespace

void* AllocateLargeBuffer(std::size_t size) {
    // One large page more than needed, so that the buffer can start on a large page boundary;
    // what lies before and after it is given back at once.
    const std::size_t length = InLargePages(size);
    const std::size_t mapped = length + LargePage;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + LargePage - 1) & ~(LargePage - 1);
    if (aligned > start) {
        munmap(raw, aligned - start);
    }
    const std::uintptr_t end = aligned + length;
    if (start + mapped > end) {
        munmap(reinterpret_cast<void*>(end), start + mapped - end);
    }
    void* buffer = reinterpret_cast<void*>(aligned);
    // A buffer smaller than a large page, such as the part of a picture an update draws on, would
    // fill one and pay for all of it.
    if (size >= LargePage) {
        madvise(buffer, length, MADV_HUGEPAGE);
    }
    return buffer;
}

void FreeLargeBuffer(void* buffer, std::size_t size) {
    if (buffer != nullptr) {
        munmap(buffer, InLargePages(size));
    }
}

void ReturnLargeBlocksOnFree() {
    // A fixed threshold: left to itself, the allocator raises it to the largest block freed so
    // far, and the next picture then stays in the heap after it is freed.
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
}

} // namespace ternak
