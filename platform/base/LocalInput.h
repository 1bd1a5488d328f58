#pragma once
// A local file read by parts: opened without waiting (a FIFO with no writer
// does not hold the caller), taken only when it is a regular file of at
// most the bound, so that a device such as /dev/zero ends with an error at
// once.

#include <cstdint>
#include <string>

class LocalInput
{
public:
    enum Result
    {
        OK,
        OPEN_FAILED,
        NOT_A_FILE,
        TOO_LARGE,
        READ_FAILED, // also when the file ends before its size
    };
    LocalInput() = default;
    ~LocalInput();
    LocalInput(const LocalInput&) = delete;
    LocalInput& operator=(const LocalInput&) = delete;

    Result Open(const std::string& rxPath, std::uint64_t axMaxBytes);
    // The size it had when opened; Read gives no more.
    std::uint64_t Size() const { return amSize; }
    // The next axCount bytes (fewer only where the size ends) appended.
    Result Read(std::string& rxBytes, std::size_t axCount);

private:
    int amFd = -1;
    std::uint64_t amSize = 0, amRead = 0;
};
