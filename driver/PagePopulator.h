#pragma once
// Maps the pages of freshly reserved blocks from threads of their own while
// the caller fills the blocks, so that the caller's writes find their pages
// present. Only the mappings change, never what the pages hold. Where the
// system or a spare processor is not to be had, nothing is done.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <thread>
#include <vector>

namespace Kivex
{
class PagePopulator
{
public:
    PagePopulator() = default;
    PagePopulator(const PagePopulator&) = delete;
    PagePopulator& operator=(const PagePopulator&) = delete;
    ~PagePopulator() { Stop(); }

    // A block to map; its whole pages count.
    void Add(std::span<const std::byte> axBlock);
    // Starts on the blocks; of more than axMaxBytes in all, only the front
    // part of each in that share. They are taken a slice of each in turn,
    // the way a reader filling them all at once advances.
    void Start(std::size_t axMaxBytes);
    // Leaves the slices not yet begun and waits for the threads.
    void Stop();
    // The bytes of the blocks' whole pages.
    std::size_t PageBytes() const;

private:
    struct Range
    {
        std::uintptr_t nStart;
        std::size_t nBytes;
    };
    // The slices axFirst, axFirst + axStep, ... of every block.
    void Populate(std::size_t axFirst, std::size_t axStep) const;

    std::vector<Range> amRanges;
    std::atomic<bool> amStop{false};
    std::array<std::thread, 2> amThreads;
};
} // namespace Kivex
