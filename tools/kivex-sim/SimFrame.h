#pragma once
// The simulator's own reading and writing of the wire frame (0x7E, 4-byte
// big-endian length, payload, 0x7F), kept apart from the driver's so that a
// fault cannot hide on both sides.

#include <cstdint>
#include <string>

namespace SimFrame
{
std::string Encode(const std::string& rxPayload);
// A frame around rxPayload with the given length field and end byte.
std::string EncodeWith(const std::string& rxPayload, uint32_t axLengthField, unsigned char axEnd);

// Collects bytes from a stream and hands out whole payloads. Bytes before a
// start byte are skipped; a frame whose end byte is wrong is dropped.
class Reader
{
public:
    void Feed(const char* pxBytes, std::size_t axCount);
    bool Next(std::string& rxPayload);
    void Clear() { amBytes.clear(); }

private:
    std::string amBytes;
};
} // namespace SimFrame
