// The post-office frames: bytes fed whole or in pieces (their sizes taken
// from the bytes themselves) leave the reader in the same state with the
// same frame, and a whole frame encodes back to the bytes it came from.
#include "FuzzCheck.h"

#include "platform/util/PostOfficeWire.h"

#include <cstdint>
#include <vector>

namespace
{
using postoffice::Frame;
using postoffice::FrameReader;

bool Same(const Frame& rxLeft, const Frame& rxRight)
{
    return rxLeft.amKind == rxRight.amKind && rxLeft.amNumber == rxRight.amNumber &&
           rxLeft.amText == rxRight.amText && rxLeft.amData == rxRight.amData;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize)
{
    FrameReader alWhole;
    const FrameReader::State alState = alWhole.Feed(pxData, axSize);
    FUZZ_CHECK(alState == alWhole.GetState());

    FrameReader alPieces;
    std::size_t alAt = 0;
    while (alAt < axSize)
    {
        const std::size_t alPiece = std::min<std::size_t>(axSize - alAt, 1 + pxData[alAt] % 23);
        alPieces.Feed(pxData + alAt, alPiece);
        alAt += alPiece;
    }
    FUZZ_CHECK(alPieces.GetState() == alState);

    if (alState == FrameReader::COMPLETE)
    {
        const Frame alFrame = alWhole.TakeFrame();
        FUZZ_CHECK(Same(alPieces.TakeFrame(), alFrame));
        const std::vector<unsigned char> alBytes = postoffice::EncodeFrame(alFrame);
        FUZZ_CHECK(alBytes == std::vector<unsigned char>(pxData, pxData + axSize));
        // Encoded again, the frame reads back as itself.
        FrameReader alAgain;
        FUZZ_CHECK(alAgain.Feed(alBytes.data(), alBytes.size()) == FrameReader::COMPLETE);
        FUZZ_CHECK(Same(alAgain.TakeFrame(), alFrame));
    }
    return 0;
}
