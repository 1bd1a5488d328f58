#pragma once
// Reads a stream in blocks on a thread of its own, a few blocks ahead of
// the caller, who takes one block after the other. Each block keeps a free
// front for the caller to carry an unfinished line over.

#include <atomic>
#include <cstddef>
#include <memory>
#include <streambuf>
#include <string_view>
#include <thread>

namespace Kivex
{
class StreamReadAhead
{
public:
    static constexpr std::size_t FRONT_BYTES = std::size_t(1) << 12;
    static constexpr std::size_t BLOCK_BYTES = std::size_t(1) << 18;
    static constexpr std::size_t BLOCKS = 8;
    // The first block read is short: the caller waits for it.
    static constexpr std::size_t FIRST_BYTES = BLOCK_BYTES / 8;

    // Starts reading. Throws std::system_error when no thread can be had.
    explicit StreamReadAhead(std::streambuf& rxSource);
    StreamReadAhead(const StreamReadAhead&) = delete;
    StreamReadAhead& operator=(const StreamReadAhead&) = delete;
    // Waits for the thread; what it has not read of the stream stays unread.
    ~StreamReadAhead();

    // Waits for the next block and gives it: its rxBytes bytes read lie
    // from FRONT_BYTES on, axCarry (at most FRONT_BYTES, from the block
    // given before) right before them. That block goes back to the thread.
    // rxBytes is 0 at the end of the stream.
    const char* Next(std::string_view axCarry, std::size_t& rxBytes);

private:
    void Run(std::streambuf& rxSource);
    char* Block(std::size_t axIndex) const { return pmBlocks.get() + axIndex % BLOCKS * (FRONT_BYTES + BLOCK_BYTES); }

    std::unique_ptr<char[]> pmBlocks;
    std::size_t amBytes[BLOCKS] = {};
    // Blocks read, blocks given back, both counted from the first.
    std::atomic<std::size_t> amRead{0}, amReleased{0};
    std::size_t amTaken = 0;
    std::atomic<bool> amQuit{false};
    std::thread amThread;
};
} // namespace Kivex
