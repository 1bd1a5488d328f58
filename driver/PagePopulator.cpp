#include "driver/PagePopulator.h"

#include <sys/mman.h>

#include <algorithm>
#include <system_error>

namespace Kivex
{
namespace
{
constexpr std::uintptr_t PAGE_BYTES = 4096;
// Each block is taken in this many slices.
constexpr std::size_t SLICES = 32;
} // namespace

void PagePopulator::Add(std::span<const std::byte> axBlock)
{
    const auto nBegin = reinterpret_cast<std::uintptr_t>(axBlock.data());
    const std::uintptr_t nStart = (nBegin + PAGE_BYTES - 1) & ~(PAGE_BYTES - 1);
    const std::uintptr_t nEnd = (nBegin + axBlock.size()) & ~(PAGE_BYTES - 1);
    if (nEnd > nStart)
        amRanges.push_back({nStart, std::size_t(nEnd - nStart)});
}

std::size_t PagePopulator::PageBytes() const
{
    std::size_t n = 0;
    for (const Range& rlRange : amRanges)
        n += rlRange.nBytes;
    return n;
}

void PagePopulator::Start(std::size_t axMaxBytes)
{
#ifdef MADV_POPULATE_WRITE
    const std::size_t nTotal = PageBytes();
    if (amThreads[0].joinable())
        return;
    if (nTotal > axMaxBytes)
        for (Range& rlRange : amRanges)
            rlRange.nBytes = std::size_t(double(rlRange.nBytes) * double(axMaxBytes) / double(nTotal)) & ~(PAGE_BYTES - 1);
    // One processor stays with the caller.
    const unsigned nProcessors = std::thread::hardware_concurrency();
    const std::size_t nThreads = nProcessors > 1 ? std::min<std::size_t>(nProcessors - 1, amThreads.size()) : 0;
    try
    {
        for (std::size_t i = 0; i < nThreads; ++i)
            amThreads[i] = std::thread([this, i, nThreads] { Populate(i, nThreads); });
    }
    catch (const std::system_error&)
    {
        // The threads that did start share out the slices they were given;
        // the caller's own writes map the rest.
    }
#else
    (void)axMaxBytes;
#endif
}

void PagePopulator::Stop()
{
    amStop = true;
    for (std::thread& rlThread : amThreads)
        if (rlThread.joinable())
            rlThread.join();
}

void PagePopulator::Populate(std::size_t axFirst, std::size_t axStep) const
{
#ifdef MADV_POPULATE_WRITE
    for (std::size_t k = axFirst; k < SLICES; k += axStep)
        for (const Range& rlRange : amRanges)
        {
            if (amStop.load(std::memory_order_relaxed))
                return;
            const std::size_t nSlice = rlRange.nBytes / SLICES & ~(PAGE_BYTES - 1);
            const std::size_t nFrom = nSlice * k;
            const std::size_t nTo = k + 1 == SLICES ? rlRange.nBytes : nSlice * (k + 1);
            // A failure (an old system, a block given back meanwhile) leaves
            // the pages to the caller's writes.
            if (nTo > nFrom)
                ::madvise(reinterpret_cast<void*>(rlRange.nStart + nFrom), nTo - nFrom, MADV_POPULATE_WRITE);
        }
#else
    (void)axFirst;
    (void)axStep;
#endif
}
} // namespace Kivex
