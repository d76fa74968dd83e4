#include "platform/ProcessMemory.h"

#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstring>
#include <memory>

using namespace Dazorez;
using Dazorez::Testing::sanitizerBuild;

// An indicator's output over a long series (here 4 MiB, a million values) must come from the heap,
// not from a mapping of its own, and what it frees must stay there for the next calculation instead
// of being handed back and faulted in afresh.
TEST(ProcessMemoryTest, LargeBlocksComeFromTheHeapAndStayWhenFreed)
{
    if (sanitizerBuild())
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
