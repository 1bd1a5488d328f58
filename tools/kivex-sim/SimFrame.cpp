/*
 * Builds frames and finds them again in a byte stream: Feed appends to a buffer, and Next takes
 * one payload from it at a time, keeping an unfinished frame for later bytes.
 */
#include "tools/kivex-sim/SimFrame.h"

namespace SimFrame
{
std::string EncodeWith(const std::string& rxPayload, uint32_t axLengthField, unsigned char axEnd)
{
    std::string alFrame;
    alFrame.reserve(rxPayload.size() + 6);
    alFrame += char(0x7E);
    for (int alShift = 24; alShift >= 0; alShift -= 8)
        alFrame += char((axLengthField >> alShift) & 0xFF);
    alFrame += rxPayload;
    alFrame += char(axEnd);
    return alFrame;
}

std::string Encode(const std::string& rxPayload)
{
    return EncodeWith(rxPayload, uint32_t(rxPayload.size()), 0x7F);
}

void Reader::Feed(const char* pxBytes, std::size_t axCount)
{
    amBytes.append(pxBytes, axCount);
}

bool Reader::Next(std::string& rxPayload)
{
    for (;;)
    {
        auto alStart = amBytes.find(char(0x7E));
        if (alStart == std::string::npos)
        {
            amBytes.clear();
            return false;
        }
        amBytes.erase(0, alStart);
        if (amBytes.size() < 5)
            return false;
        uint64_t alLength = 0;
        for (int i = 1; i <= 4; ++i)
            alLength = alLength << 8 | uint8_t(amBytes[std::size_t(i)]);
        // Above 1 MiB this start byte is taken for stray data, as waiting for such a length would
        // stall the stream.
        if (alLength > 1u << 20)
        {
            amBytes.erase(0, 1); // not a frame head
            continue;
        }
        if (amBytes.size() < alLength + 6)
            return false;
        bool alEndOk = uint8_t(amBytes[alLength + 5]) == 0x7F;
        std::string alPayload = amBytes.substr(5, alLength);
        // With a wrong end byte only the start byte goes, so a real frame beginning inside these
        // bytes is still found.
        amBytes.erase(0, alEndOk ? alLength + 6 : 1);
        if (alEndOk)
        {
            rxPayload = alPayload;
            return true;
        }
    }
}
} // namespace SimFrame
