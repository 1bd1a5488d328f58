#include "driver/StreamReadAhead.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Kivex
{
namespace
{
constexpr std::chrono::microseconds SPIN_TIME(2000);

inline void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}
} // namespace

StreamReadAhead::StreamReadAhead(std::streambuf& rxSource)
    : pmBlocks(std::make_unique_for_overwrite<char[]>(BLOCKS * (FRONT_BYTES + BLOCK_BYTES)))
{
    amThread = std::thread([this, &rxSource] { Run(rxSource); });
}

StreamReadAhead::~StreamReadAhead()
{
    amQuit = true;
    // Wakes the thread should it wait for a block.
    amReleased.fetch_add(BLOCKS, std::memory_order_release);
    amReleased.notify_one();
    amThread.join();
}

const char* StreamReadAhead::Next(std::string_view axCarry, std::size_t& rxBytes)
{
    const std::size_t k = amTaken;
    // The block is mostly there or about to be: a sleeping caller would wake
    // much later than it comes, so the caller keeps watching for a while.
    const auto alUntil = std::chrono::steady_clock::now() + SPIN_TIME;
    for (unsigned i = 1; amRead.load(std::memory_order_acquire) <= k; ++i)
    {
        if (i % 64 == 0 && std::chrono::steady_clock::now() > alUntil)
            break;
        Pause();
    }
    for (std::size_t nRead = amRead.load(std::memory_order_acquire); nRead <= k;
         nRead = amRead.load(std::memory_order_acquire))
        amRead.wait(nRead, std::memory_order_acquire);
    char* const plBlock = Block(k);
    rxBytes = amBytes[k % BLOCKS];
    const std::size_t nCarry = std::min(axCarry.size(), FRONT_BYTES);
    std::memcpy(plBlock + FRONT_BYTES - nCarry, axCarry.data() + axCarry.size() - nCarry, nCarry);
    if (rxBytes > 0)
    {
        // The block before this one is the thread's again.
        amTaken = k + 1;
        amReleased.store(k, std::memory_order_release);
        amReleased.notify_one();
    }
    return plBlock;
}

void StreamReadAhead::Run(std::streambuf& rxSource)
{
    for (std::size_t k = 0;; ++k)
    {
        // Block k takes the place of block k - BLOCKS, once that is given back.
        for (std::size_t nReleased = amReleased.load(std::memory_order_acquire);
             k >= nReleased + BLOCKS && !amQuit.load(std::memory_order_relaxed);
             nReleased = amReleased.load(std::memory_order_acquire))
            amReleased.wait(nReleased, std::memory_order_acquire);
        if (amQuit.load(std::memory_order_relaxed))
            return;
        std::streamsize nRead = 0;
        try
        {
            nRead = rxSource.sgetn(Block(k) + FRONT_BYTES, std::streamsize(k == 0 ? FIRST_BYTES : BLOCK_BYTES));
        }
        catch (...)
        {
            // A failed read ends the stream, as a short read does.
        }
        amBytes[k % BLOCKS] = std::size_t(std::max<std::streamsize>(nRead, 0));
        amRead.store(k + 1, std::memory_order_release);
        amRead.notify_one();
        if (nRead <= 0)
            return;
    }
}
} // namespace Kivex
