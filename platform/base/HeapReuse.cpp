#include "platform/base/HeapReuse.h"

#include <malloc.h>

namespace
{
constexpr int MMAP_FROM = 16 << 20;
// Free memory at the top of the heap beyond this goes back to the system.
constexpr int TRIM_FROM = 64 << 20;
} // namespace

void KeepFreedHeapForReuse()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, MMAP_FROM);
    mallopt(M_TRIM_THRESHOLD, TRIM_FROM);
#endif
}
