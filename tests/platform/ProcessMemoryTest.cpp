#include "platform/ProcessMemory.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstring>
#include <memory>

using namespace Dazorez;

namespace {

// AddressSanitizer and ThreadSanitizer bring an allocator of their own in place of the C library's:
// mallopt() and mallinfo2() then speak of a heap the program no longer allocates from.
constexpr bool sanitizerAllocator()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

// An indicator's output over a long series (here 4 MiB, a million values) must come from the heap,
// not from a mapping of its own, and what it frees must stay there for the next calculation instead
// of being handed back and faulted in afresh.
TEST(ProcessMemoryTest, LargeBlocksComeFromTheHeapAndStayWhenFreed)
{
    if (sanitizerAllocator())
        GTEST_SKIP() << "the C library's allocator is replaced by the sanitizer's";
    keepFreedMemory();
    const std::size_t size = 4u << 20;
    const struct mallinfo2 before = mallinfo2();
    auto* block = static_cast<char*>(std::malloc(size));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, size);
    const struct mallinfo2 held = mallinfo2();
    EXPECT_EQ(held.hblks, before.hblks) << "the block was mapped on its own";
    EXPECT_GE(held.arena, size);
    std::free(block);
    const struct mallinfo2 freed = mallinfo2();
    // Still in the process, free for the next allocation.
    EXPECT_EQ(freed.arena, held.arena);
    EXPECT_GE(freed.fordblks, size);
}
