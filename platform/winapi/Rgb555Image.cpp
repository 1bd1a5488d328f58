/*
 * Turns 5-5-5 pixels into a PNG held in memory and, apart from that, puts bytes into a new file.
 * EncodePng widens the pixels to RGB rows, packs them with zlib and wraps header, data and end
 * mark as chunks. Rotated270 answers a turned copy and leaves its source as it is.
 */
#include "platform/winapi/Rgb555Image.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

Rgb555Image Rgb555Image::Rotated270() const
{
    Rgb555Image alTurned;
    alTurned.amWidth = amHeight;
    alTurned.amHeight = amWidth;
    alTurned.amPixels.resize(amPixels.size());
    for (int y = 0; y < amHeight; ++y)
        for (int x = 0; x < amWidth; ++x)
        {
            std::size_t alFrom = std::size_t(y) * amWidth + x;
            if (alFrom >= amPixels.size())
                continue;
            // Row y becomes column y, and the columns are counted from the right. In an image 3
            // wide and 2 high, (2,0) goes to (0,0) and (0,0) to (0,2).
            int alX = y, alY = amWidth - 1 - x;
            alTurned.amPixels[std::size_t(alY) * alTurned.amWidth + alX] = amPixels[alFrom];
        }
    return alTurned;
}

namespace
{
void PutBig32(std::string& rxOut, uint32_t axValue)
{
    // PNG stores numbers with the high byte first: 258 becomes 00 00 01 02.
    for (int i = 3; i >= 0; --i)
        rxOut += char((axValue >> (8 * i)) & 0xFF);
}

void PutChunk(std::string& rxOut, const char* pxType, const std::string& rxData)
{
    PutBig32(rxOut, uint32_t(rxData.size()));
    // The length counts the data alone, but the checksum covers the type as well, so both are
    // joined first.
    std::string alBody = std::string(pxType, 4) + rxData;
    rxOut += alBody;
    PutBig32(rxOut, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(alBody.data()), uInt(alBody.size()))));
}

unsigned char Expand5(unsigned axValue)
{
    // Repeating the top bits below makes the range full: 31 gives 248 | 7 = 255, 16 gives 128 | 4
    // = 132, and 0 stays 0.
    return (unsigned char)((axValue << 3) | (axValue >> 2));
}
} // namespace

std::string EncodePng(const Rgb555Image& rxImage)
{
    // Too few pixels are refused here, which keeps the index in the loop within the vector.
    if (rxImage.amWidth <= 0 || rxImage.amHeight <= 0 ||
        rxImage.amPixels.size() < std::size_t(rxImage.amWidth) * rxImage.amHeight)
        return {};
    std::string alRaw;
    alRaw.reserve(std::size_t(rxImage.amHeight) * (1 + 3 * std::size_t(rxImage.amWidth)));
    for (int y = 0; y < rxImage.amHeight; ++y)
    {
        alRaw += '\0'; // no filter
        for (int x = 0; x < rxImage.amWidth; ++x)
        {
            uint16_t alPixel = rxImage.amPixels[std::size_t(y) * rxImage.amWidth + x];
            alRaw += char(Expand5((alPixel >> 10) & 31));
            alRaw += char(Expand5((alPixel >> 5) & 31));
            alRaw += char(Expand5(alPixel & 31));
        }
    }
    // compressBound gives the worst case; compress2 then sets alSize to the length really used.
    uLongf alSize = compressBound(uLong(alRaw.size()));
    std::string alPacked(alSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(alPacked.data()), &alSize,
                  reinterpret_cast<const Bytef*>(alRaw.data()), uLong(alRaw.size()), 6) != Z_OK)
        return {};
    alPacked.resize(alSize);

    std::string alPng("\x89PNG\r\n\x1A\n", 8);
    std::string alHeader;
    PutBig32(alHeader, uint32_t(rxImage.amWidth));
    PutBig32(alHeader, uint32_t(rxImage.amHeight));
    // The explicit length is needed because the text holds zero bytes, at which a plain literal
    // would end.
    alHeader += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB
    PutChunk(alPng, "IHDR", alHeader);
    PutChunk(alPng, "IDAT", alPacked);
    PutChunk(alPng, "IEND", {});
    return alPng;
}

bool WriteNewFile(const std::string& rxPath, const std::string& rxBytes)
{
    // O_EXCL fails on a name already taken, so the unlink below only meets a file made by this
    // call.
    int alFd = ::open(rxPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (alFd < 0)
        return false;
    std::size_t alDone = 0;
    while (alDone < rxBytes.size())
    {
        ssize_t alWritten = ::write(alFd, rxBytes.data() + alDone, rxBytes.size() - alDone);
        if (alWritten <= 0)
        {
            ::close(alFd);
            ::unlink(rxPath.c_str());
            return false;
        }
        alDone += std::size_t(alWritten);
    }
    // Some file systems report a failed write only on closing.
    return ::close(alFd) == 0;
}
