#include "platform/ProcessMemory.h"

#include <malloc.h>

namespace Dazorez {

void keepFreedMemory()
{
    // Blocks up to 32 MiB (a series of eight million values) come from the heap and are reused
    // when freed; only a block larger than that, rare and costly to fill anyway, is still mapped
    // on its own. The top of the heap goes back to the system only once 1 GiB of it lies unused,
    // so the working set of one pass over the market is kept for the next. 32 MiB is the highest
    // threshold the allocator accepts on a 64-bit system.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

} // namespace Dazorez
