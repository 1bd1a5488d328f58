#pragma once
// Local files that are opened without waiting and taken only when they are
// regular files: a FIFO, device, socket or folder at a path never holds the
// caller, and a reader takes no more than its bound.

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

// A regular file read by parts (a link is followed).
class RegularFileInput
{
public:
    enum Result
    {
        OK,
        OPEN_FAILED, // errno as the open left it (ENOENT: nothing there)
        NOT_A_FILE,
        TOO_LARGE,
        READ_FAILED, // also when the file ends before its size
    };
    RegularFileInput() = default;
    ~RegularFileInput();
    RegularFileInput(const RegularFileInput&) = delete;
    RegularFileInput& operator=(const RegularFileInput&) = delete;

    Result Open(const std::string& rxPath, std::uint64_t axMaxBytes);
    // The size it had when opened; Read gives no more.
    std::uint64_t Size() const { return amSize; }
    // Moves on to the byte at axOffset (at most the size).
    Result Seek(std::uint64_t axOffset);
    // The next axCount bytes (fewer only where the size ends) appended.
    Result Read(std::string& rxBytes, std::size_t axCount);
    // The same into pxTarget, which holds axCount bytes.
    Result Read(char* pxTarget, std::size_t axCount);

private:
    int amFd = -1;
    std::uint64_t amSize = 0, amRead = 0;
};

// The whole file of at most axMaxBytes into rxBytes, empty unless OK.
RegularFileInput::Result ReadRegularFile(const std::string& rxPath, std::uint64_t axMaxBytes, std::string& rxBytes);

// Why a file was not taken, for messages: "not a regular file", "larger
// than 1 GiB" (the bound it was opened with), ...; empty for OK.
std::string RegularFileFault(RegularFileInput::Result axResult, std::uint64_t axMaxBytes);

// A descriptor to append to the regular file at the path, never through a
// link and without waiting; a file made here gets axMode whatever the
// umask. -1 where the path names anything else or cannot be opened.
int OpenRegularFileToAppend(const std::string& rxPath, mode_t axMode);

// Writes all axSize bytes, again after an interrupt; false when a write fails.
bool WriteAll(int axFd, const char* pxData, std::size_t axSize);
