/*
 * Builds and unwraps length-prefixed frames in memory, without any input or output of its own.
 */
#include "driver/WireFrame.h"

#include <cstring>

namespace WireFrame
{
std::size_t Build(const char* pxPayload, std::size_t axCount, unsigned char (&rxBuffer)[BUFFER])
{
    if (axCount > MAX_PAYLOAD)
        return 0;
    rxBuffer[0] = START;
    // Most significant byte first: 300 bytes are 0x012C, written as 00 00 01 2C, and the whole
    // frame is 306 bytes.
    rxBuffer[1] = uint8_t(axCount >> 24);
    rxBuffer[2] = uint8_t(axCount >> 16);
    rxBuffer[3] = uint8_t(axCount >> 8);
    rxBuffer[4] = uint8_t(axCount);
    // An empty payload may come with a null pointer, which memcpy must not get.
    if (axCount)
        std::memcpy(rxBuffer + HEAD, pxPayload, axCount);
    rxBuffer[HEAD + axCount] = END;
    return axCount + OVERHEAD;
}

uint32_t LengthField(const unsigned char* pxHead)
{
    return uint32_t(pxHead[1]) << 24 | uint32_t(pxHead[2]) << 16 | uint32_t(pxHead[3]) << 8 |
           uint32_t(pxHead[4]);
}

Check Unwrap(std::string& rxBytes)
{
    if (rxBytes.size() <= HEAD)
        return SHORT;
    // The sum is made in 64 bits so that a length field near 0xFFFFFFFF cannot wrap to a small
    // size and match.
    auto plBytes = reinterpret_cast<const unsigned char*>(rxBytes.data());
    // The end byte is not compared: the length field alone bounds the frame.
    if (plBytes[0] != START || rxBytes.size() != uint64_t(LengthField(plBytes)) + OVERHEAD)
        return INVALID;
    rxBytes = rxBytes.substr(HEAD, rxBytes.size() - OVERHEAD);
    return OK;
}
} // namespace WireFrame
