#pragma once
// The byte frame around every command and reply:
// 0x7E, payload length (4 bytes, big-endian), payload, 0x7F.

#include <cstddef>
#include <cstdint>
#include <string>

namespace WireFrame
{
constexpr unsigned char START = 0x7E;
constexpr unsigned char END = 0x7F;
constexpr std::size_t HEAD = 5;
constexpr std::size_t OVERHEAD = 6;
constexpr std::size_t BUFFER = 9600;
constexpr std::size_t MAX_PAYLOAD = BUFFER - OVERHEAD;
// A longer frame is read away whole and refused; a length field beyond
// this is no frame at all.
constexpr std::size_t DISCARD_MAX = std::size_t(1) << 20;

// Frames axCount bytes into rxBuffer; the frame's length, or 0 when the
// payload is longer than MAX_PAYLOAD.
std::size_t Build(const char* pxPayload, std::size_t axCount, unsigned char (&rxBuffer)[BUFFER]);

// The length field of a frame whose first HEAD bytes are held.
uint32_t LengthField(const unsigned char* pxHead);

enum Check { OK, SHORT, INVALID };
// Checks a received frame and leaves only its payload in rxBytes: SHORT for
// HEAD bytes or fewer; INVALID for a wrong start byte or a length other
// than the length field + OVERHEAD (rxBytes untouched). The last byte is
// dropped unread.
Check Unwrap(std::string& rxBytes);
} // namespace WireFrame
