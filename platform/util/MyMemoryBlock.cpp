/*
 * Writes values one after another into a growing byte block and reads them back in the same order.
 * Integers and floating-point bits go through PutUnsigned and GetUnsigned at fixed widths, low
 * byte first, so the layout does not depend on the machine's byte order; texts end with a zero
 * byte. No types or lengths are stored, so the reader must ask for the same types in the same
 * sequence. The first read that fails sets amFailed, and later reads fail too until Clear or
 * Assign resets it.
 */
#include "platform/util/MyMemoryBlock.h"

#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace
{
// A signed value read at a width narrower than 64 bits, sign-extended.
int64_t SignExtend(uint64_t axValue, size_t axWidth)
{
    // Flipping the sign bit and subtracting it again carries it upwards: 0xFE at width 1 becomes
    // 0x7E, and 0x7E - 0x80 is -2.
    const unsigned alBits = unsigned(axWidth * 8);
    const uint64_t alSign = uint64_t(1) << (alBits - 1);
    return int64_t((axValue ^ alSign) - alSign);
}

template <typename Target> void CheckLongRange(long long axValue)
{
    if (axValue < std::numeric_limits<Target>::min() || axValue > std::numeric_limits<Target>::max())
        throw std::out_of_range("MyMemoryBlock: long value does not fit in 32 bits");
}
} // namespace

MyMemoryBlock::MyMemoryBlock(const void* pxData, size_t axLength)
{
    Put(pxData, axLength);
}

void MyMemoryBlock::Put(const void* pxData, size_t axLength)
{
    // Leaves before the pointer is looked at, so a null pointer with length 0 is accepted.
    if (axLength == 0)
        return;
    auto plBytes = static_cast<const unsigned char*>(pxData);
    const size_t alOld = amData.size();
    // The block's own bytes may be appended again: keep their offset, as growing moves them.
    const bool alOwn = alOld > 0 && std::less_equal<>()(amData.data(), plBytes)
                       && std::less<>()(plBytes, amData.data() + alOld);
    if (alOwn)
    {
        const size_t alOffset = size_t(plBytes - amData.data());
        // The source run has to end within the old bytes, so that it does not overlap the new
        // ones, as memcpy requires.
        amData.resize(alOld + axLength);
        std::memcpy(amData.data() + alOld, amData.data() + alOffset, axLength);
        return;
    }
    // Grows by doubling and copies the bytes once, straight into place.
    amData.insert(amData.end(), plBytes, plBytes + axLength);
}

bool MyMemoryBlock::Get(void* pxTarget, size_t axLength)
{
    // Comparing with what remains avoids a sum that could wrap. On failure neither the target nor
    // the read position changes.
    if (amFailed || axLength > Remaining())
    {
        amFailed = true;
        return false;
    }
    if (axLength > 0)
        std::memcpy(pxTarget, amData.data() + amReadPos, axLength);
    amReadPos += axLength;
    return true;
}

void MyMemoryBlock::Clear()
{
    amData.clear();
    amReadPos = 0;
    amFailed = false;
}

void MyMemoryBlock::Assign(const void* pxData, size_t axLength)
{
    // Copied before the swap, so pxData may point into this very block, and a failed allocation
    // leaves the block as it was.
    std::vector<unsigned char> alCopy(static_cast<const unsigned char*>(pxData),
                                      static_cast<const unsigned char*>(pxData) + axLength);
    amData.swap(alCopy);
    amReadPos = 0;
    amFailed = false;
}

void MyMemoryBlock::PutUnsigned(uint64_t axValue, size_t axWidth)
{
    // axWidth is at most 8. With width 2 the value 0x0102 is stored as 02 01, and higher bytes are
    // cut off.
    unsigned char alBytes[8];
    for (size_t i = 0; i < axWidth; ++i)
        alBytes[i] = static_cast<unsigned char>(axValue >> (8 * i));
    Put(alBytes, axWidth);
}

bool MyMemoryBlock::GetUnsigned(uint64_t& rxValue, size_t axWidth)
{
    unsigned char alBytes[8];
    if (!Get(alBytes, axWidth))
        return false;
    rxValue = 0;
    for (size_t i = 0; i < axWidth; ++i)
        rxValue |= uint64_t(alBytes[i]) << (8 * i);
    return true;
}

MyMemoryBlock& MyMemoryBlock::operator<<(char axValue) { PutUnsigned(uint8_t(axValue), 1); return *this; }
MyMemoryBlock& MyMemoryBlock::operator<<(signed char axValue) { PutUnsigned(uint8_t(axValue), 1); return *this; }
MyMemoryBlock& MyMemoryBlock::operator<<(unsigned char axValue) { PutUnsigned(axValue, 1); return *this; }
MyMemoryBlock& MyMemoryBlock::operator<<(short axValue) { PutUnsigned(uint16_t(axValue), 2); return *this; }
MyMemoryBlock& MyMemoryBlock::operator<<(unsigned short axValue) { PutUnsigned(axValue, 2); return *this; }
MyMemoryBlock& MyMemoryBlock::operator<<(int axValue) { PutUnsigned(uint32_t(axValue), 4); return *this; }
MyMemoryBlock& MyMemoryBlock::operator<<(unsigned int axValue) { PutUnsigned(axValue, 4); return *this; }

MyMemoryBlock& MyMemoryBlock::operator<<(long axValue)
{
    // A long takes 4 bytes whatever its size on the platform; a value outside that range throws
    // before anything is written.
    CheckLongRange<int32_t>(axValue);
    PutUnsigned(uint32_t(axValue), 4);
    return *this;
}

MyMemoryBlock& MyMemoryBlock::operator<<(unsigned long axValue)
{
    if (axValue > std::numeric_limits<uint32_t>::max())
        throw std::out_of_range("MyMemoryBlock: long value does not fit in 32 bits");
    PutUnsigned(axValue, 4);
    return *this;
}

MyMemoryBlock& MyMemoryBlock::operator<<(float axValue)
{
    // memcpy takes the bit pattern without a conversion: 1.0f is stored as 00 00 80 3F.
    uint32_t alBits;
    std::memcpy(&alBits, &axValue, sizeof alBits);
    PutUnsigned(alBits, 4);
    return *this;
}

MyMemoryBlock& MyMemoryBlock::operator<<(double axValue)
{
    uint64_t alBits;
    std::memcpy(&alBits, &axValue, sizeof alBits);
    PutUnsigned(alBits, 8);
    return *this;
}

MyMemoryBlock& MyMemoryBlock::operator<<(const char* pxText)
{
    // "AB" takes three bytes, the last being the zero at which reading stops.
    Put(pxText, std::strlen(pxText) + 1);
    return *this;
}

MyMemoryBlock& MyMemoryBlock::operator<<(const std::string& rxText)
{
    Put(rxText.c_str(), rxText.size() + 1);
    return *this;
}

// Takes the value's fixed width and converts only when the bytes were there.
template <typename Integer> MyMemoryBlock& MyMemoryBlock::ReadInteger(Integer& rxValue, size_t axWidth)
{
    // Signed targets are sign-extended from the stored width: FE FF FF FF read into an 8-byte long
    // gives -2, not 4294967294. A failed read leaves rxValue as it was.
    uint64_t alRaw;
    if (GetUnsigned(alRaw, axWidth))
        rxValue = std::is_signed_v<Integer> ? Integer(SignExtend(alRaw, axWidth)) : Integer(alRaw);
    return *this;
}

MyMemoryBlock& MyMemoryBlock::operator>>(char& rxValue) { return ReadInteger(rxValue, 1); }
MyMemoryBlock& MyMemoryBlock::operator>>(signed char& rxValue) { return ReadInteger(rxValue, 1); }
MyMemoryBlock& MyMemoryBlock::operator>>(unsigned char& rxValue) { return ReadInteger(rxValue, 1); }
MyMemoryBlock& MyMemoryBlock::operator>>(short& rxValue) { return ReadInteger(rxValue, 2); }
MyMemoryBlock& MyMemoryBlock::operator>>(unsigned short& rxValue) { return ReadInteger(rxValue, 2); }
MyMemoryBlock& MyMemoryBlock::operator>>(int& rxValue) { return ReadInteger(rxValue, 4); }
MyMemoryBlock& MyMemoryBlock::operator>>(unsigned int& rxValue) { return ReadInteger(rxValue, 4); }
MyMemoryBlock& MyMemoryBlock::operator>>(long& rxValue) { return ReadInteger(rxValue, 4); }
MyMemoryBlock& MyMemoryBlock::operator>>(unsigned long& rxValue) { return ReadInteger(rxValue, 4); }

MyMemoryBlock& MyMemoryBlock::operator>>(float& rxValue)
{
    uint64_t alRaw;
    if (GetUnsigned(alRaw, 4))
    {
        uint32_t alBits = uint32_t(alRaw);
        std::memcpy(&rxValue, &alBits, sizeof rxValue);
    }
    return *this;
}

MyMemoryBlock& MyMemoryBlock::operator>>(double& rxValue)
{
    uint64_t alRaw;
    if (GetUnsigned(alRaw, 8))
        std::memcpy(&rxValue, &alRaw, sizeof rxValue);
    return *this;
}

MyMemoryBlock& MyMemoryBlock::operator>>(std::string& rxText)
{
    const unsigned char* plStart = amData.data() + amReadPos;
    // memchr looks at the unread bytes only; a text without its closing zero is a failure, with
    // rxText and the read position unchanged.
    const void* plEnd = !amFailed && Remaining() > 0 ? std::memchr(plStart, 0, Remaining()) : nullptr;
    if (!plEnd)
    {
        amFailed = true;
        return *this;
    }
    size_t alLength = static_cast<const unsigned char*>(plEnd) - plStart;
    rxText.assign(reinterpret_cast<const char*>(plStart), alLength);
    // Steps over the zero byte as well, so the next read starts at the following value.
    amReadPos += alLength + 1;
    return *this;
}
