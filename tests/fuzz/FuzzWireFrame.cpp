// The driver's wire frames: a received frame unwraps to its payload or is
// left untouched, and the payload framed again is the frame but for its last
// byte, which is not compared on receipt.
#include "FuzzCheck.h"

#include "driver/WireFrame.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize)
{
    const std::string alBytes(reinterpret_cast<const char*>(pxData), axSize);
    static unsigned char agBuffer[WireFrame::BUFFER];
    std::string alPayload = alBytes;
    const WireFrame::Check alCheck = WireFrame::Unwrap(alPayload);
    if (alCheck != WireFrame::OK)
        FUZZ_CHECK(alPayload == alBytes);
    else if (alPayload.size() <= WireFrame::MAX_PAYLOAD)
    {
        const std::size_t alLength = WireFrame::Build(alPayload.data(), alPayload.size(), agBuffer);
        FUZZ_CHECK(alLength == alBytes.size() &&
                   std::memcmp(agBuffer, alBytes.data(), alLength - 1) == 0 &&
                   agBuffer[alLength - 1] == WireFrame::END);
    }
    // The input as a payload: framed, it unwraps to itself.
    const std::size_t alFramed = WireFrame::Build(alBytes.data(), alBytes.size(), agBuffer);
    FUZZ_CHECK((alFramed == 0) == (alBytes.size() > WireFrame::MAX_PAYLOAD));
    if (alFramed > 0)
    {
        std::string alFrame(reinterpret_cast<const char*>(agBuffer), alFramed);
        FUZZ_CHECK(WireFrame::LengthField(agBuffer) == alBytes.size());
        FUZZ_CHECK(WireFrame::Unwrap(alFrame) == WireFrame::OK && alFrame == alBytes);
    }
    return 0;
}
