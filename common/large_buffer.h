#pragma once

#include <cstddef>

namespace ternak {

// Memory for a whole picture, tens or hundreds of megabytes. The system is asked to back it with
// large pages where it can: mapping a picture page by 4 KiB page costs more than reading it.
// The memory comes zeroed, and a page takes memory only once it is written. Gives nullptr when the
// memory is not there.
void* AllocateLargeBuffer(std::size_t size);
void FreeLargeBuffer(void* buffer, std::size_t size);

// Makes the general heap give blocks of a megabyte or more back to the system as soon as they are
// freed. A long-running program that draws a picture of tens of megabytes once an hour should not
// keep that memory in between.
void ReturnLargeBlocksOnFree();

} // namespace ternak
