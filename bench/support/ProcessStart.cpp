// Linked into every benchmark: the process keeps the memory it frees from its start, as the
// program does from the first line of its main, so a benchmark measures what the program does.

#include "platform/ProcessMemory.h"

namespace {

[[maybe_unused]] const bool freedMemoryKept = (Dazorez::keepFreedMemory(), true);

} // namespace
