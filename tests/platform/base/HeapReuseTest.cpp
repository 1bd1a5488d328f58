#include "platform/base/HeapReuse.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
// A block of 8 MiB comes from the heap and, freed, stays there for the next
// one: no mapping of its own, and the heap does not shrink.
TEST(HeapReuse, AFreedLargeBlockStaysWithTheProcess)
{
    KeepFreedHeapForReuse();
    constexpr std::size_t SIZE = 8 << 20;
    const struct mallinfo2 alBefore = mallinfo2();
    auto* plBlock = static_cast<char*>(std::malloc(SIZE));
    ASSERT_NE(plBlock, nullptr);
    std::memset(plBlock, 1, SIZE);
    const struct mallinfo2 alHeld = mallinfo2();
    EXPECT_EQ(alHeld.hblks, alBefore.hblks) << "the block was mapped on its own";
    std::free(plBlock);
    const struct mallinfo2 alFreed = mallinfo2();
    EXPECT_EQ(alFreed.arena, alHeld.arena) << "the freed block went back to the system";
    EXPECT_GE(alFreed.fordblks, SIZE);
}
#endif
