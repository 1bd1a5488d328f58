#pragma once
// A byte block with a write position (its end) and a read position. Typed
// values go in and come out at one fixed width each, little-endian, whatever
// the machine: char 1 byte, short 2, int and long 4, float 4, double 8; a C
// string is its bytes and a terminating 0. A read that finds too few bytes
// moves nothing, leaves its target unchanged and marks the block failed; the
// reads after it fail too, until ClearFailure.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class MyMemoryBlock
{
public:
    MyMemoryBlock() = default;
    MyMemoryBlock(const void* pxData, size_t axLength);

    // Appends axLength bytes.
    void Put(const void* pxData, size_t axLength);
    // Takes axLength bytes from the read position; false (and nothing taken) when fewer remain.
    bool Get(void* pxTarget, size_t axLength);

    size_t Len() const { return amData.size(); }
    const unsigned char* GetDatenZeiger() const { return amData.data(); }
    size_t GetReadPos() const { return amReadPos; }
    size_t Remaining() const { return amData.size() - amReadPos; }

    // Empties the block and clears the failure.
    void Clear();
    // Replaces the contents; the read position goes back to the start.
    void Assign(const void* pxData, size_t axLength);
    void Rewind() { amReadPos = 0; }
    // Moves the read position to the end.
    void SkipRest() { amReadPos = amData.size(); }

    bool Failed() const { return amFailed; }
    explicit operator bool() const { return !amFailed; }
    void ClearFailure() { amFailed = false; }

    MyMemoryBlock& operator<<(char axValue);
    MyMemoryBlock& operator<<(signed char axValue);
    MyMemoryBlock& operator<<(unsigned char axValue);
    MyMemoryBlock& operator<<(short axValue);
    MyMemoryBlock& operator<<(unsigned short axValue);
    MyMemoryBlock& operator<<(int axValue);
    MyMemoryBlock& operator<<(unsigned int axValue);
    // Longs travel as 32 bits: a value outside that range throws std::out_of_range.
    MyMemoryBlock& operator<<(long axValue);
    MyMemoryBlock& operator<<(unsigned long axValue);
    MyMemoryBlock& operator<<(float axValue);
    MyMemoryBlock& operator<<(double axValue);
    MyMemoryBlock& operator<<(const char* pxText);
    MyMemoryBlock& operator<<(const std::string& rxText);

    MyMemoryBlock& operator>>(char& rxValue);
    MyMemoryBlock& operator>>(signed char& rxValue);
    MyMemoryBlock& operator>>(unsigned char& rxValue);
    MyMemoryBlock& operator>>(short& rxValue);
    MyMemoryBlock& operator>>(unsigned short& rxValue);
    MyMemoryBlock& operator>>(int& rxValue);
    MyMemoryBlock& operator>>(unsigned int& rxValue);
    MyMemoryBlock& operator>>(long& rxValue);
    MyMemoryBlock& operator>>(unsigned long& rxValue);
    MyMemoryBlock& operator>>(float& rxValue);
    MyMemoryBlock& operator>>(double& rxValue);
    // Reads up to the terminating 0; without one nothing is read.
    MyMemoryBlock& operator>>(std::string& rxText);

private:
    void PutUnsigned(uint64_t axValue, size_t axWidth);
    bool GetUnsigned(uint64_t& rxValue, size_t axWidth);
    // Defined and used in the source only.
    template <typename Integer> MyMemoryBlock& ReadInteger(Integer& rxValue, size_t axWidth);

    std::vector<unsigned char> amData;
    size_t amReadPos = 0;
    bool amFailed = false;
};
