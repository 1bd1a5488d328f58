#pragma once
// What travels between two post offices, and where their sockets live. Used
// by the post office and by tests that play a foreign peer.
//
// One connection carries one frame each way: a request and its answer, or a
// one-way text message. A frame is a header of 16 bytes (magic "TWPO", format
// version, kind, message number, text length, data length; little-endian,
// the widths of MyMemoryBlock) followed by the text and the data.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace postoffice
{
enum FrameKind : uint8_t { FRAME_REQUEST = 1, FRAME_ANSWER = 2, FRAME_TEXT = 3 };

constexpr size_t cgHeaderSize = 16;
constexpr size_t cgMaxText = 4096;
constexpr size_t cgMaxData = 1024 * 1024;

struct Frame
{
    uint8_t amKind = FRAME_REQUEST;
    uint16_t amNumber = 0;
    std::string amText;
    std::vector<unsigned char> amData;
};

std::vector<unsigned char> EncodeFrame(const Frame& rxFrame);

// Collects the bytes of one frame as they arrive; a byte after a complete
// frame breaks it, however the bytes were split.
class FrameReader
{
public:
    enum State { INCOMPLETE, COMPLETE, BROKEN };
    State Feed(const unsigned char* pxBytes, size_t axLength);
    State GetState() const { return amState; }
    // The frame, once COMPLETE.
    Frame TakeFrame();

private:
    std::vector<unsigned char> amBytes;
    size_t amExpected = 0;
    State amState = INCOMPLETE;
};

// A registered name: 1 to 64 letters, digits, '_', '-' and '.', not starting with '.'.
bool IsValidName(const std::string& rxName);

// This user's folder of post-office sockets, $XDG_RUNTIME_DIR/tintward (or
// /tmp/tintward-<uid> without that variable), created with mode 0700. Empty,
// with the reason in rxError, when it is not a directory of this user.
std::string PrivateFolder(std::string& rxError);

// The socket of a name in a folder; empty when the path is too long for a socket.
std::string SocketPath(const std::string& rxFolder, const std::string& rxName);
} // namespace postoffice
