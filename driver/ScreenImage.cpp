/*
 * Assembles a capture from chunks of 16-bit pixels and writes it as a PNG. SetSize has to come
 * before Append, because the capacity starts at 0 and bounds what Append takes. SaveScreenPng then
 * pads, turns and encodes the pixels and remembers the new folder, under a mutex, so that the next
 * save can remove it.
 */
#include "driver/ScreenImage.h"

#include "driver/CInstrument.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "platform/winapi/ModuleFolders.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace Kivex
{
// Exchanges bits 0-4 with bits 10-14 and keeps the middle five; bit 15 is dropped. 0x001F becomes
// 0x7C00, and a second swap turns it back.
uint16_t SwapRedBlue(uint16_t axPixel)
{
    return uint16_t(((axPixel & 0x1F) << 10) | (axPixel & 0x03E0) | ((axPixel >> 10) & 0x1F));
}

bool ScreenImage::SetSize(int axWidth, int axHeight)
{
    // Signs are checked before the conversion to size_t, where a negative number would turn huge.
    // 240 x 320 x 2 = 153600 bytes just fits.
    if (axWidth <= 0 || axHeight <= 0 ||
        std::size_t(axWidth) * std::size_t(axHeight) * 2 > SCREEN_BUFFER_BYTES)
        return false;
    amImage.amWidth = axWidth;
    amImage.amHeight = axHeight;
    amImage.amPixels.clear();
    amCapacity = std::size_t(axWidth) * std::size_t(axHeight);
    amImage.amPixels.reserve(amCapacity);
    return true;
}

bool ScreenImage::Append(const std::string& rxChunk)
{
    std::size_t alCount = rxChunk.size() / 2;
    // Checked before the loop, so a chunk that is too long adds no pixel at all.
    if (amImage.amPixels.size() + alCount > amCapacity)
        return false;
    for (std::size_t i = 0; i < alCount; ++i)
    {
        uint16_t alPixel = uint16_t((unsigned char)rxChunk[2 * i] | (unsigned char)rxChunk[2 * i + 1] << 8);
        amImage.amPixels.push_back(SwapRedBlue(alPixel));
    }
    return true;
}

std::string ScreenImage::Bytes() const
{
    std::string alBytes;
    alBytes.reserve(amImage.amPixels.size() * 2);
    for (uint16_t alPixel : amImage.amPixels)
    {
        alBytes += char(alPixel & 0xFF);
        alBytes += char(alPixel >> 8);
    }
    return alBytes;
}

namespace
{
// The folder of the last image, removed with it when the next is saved.
std::mutex agMutex;
std::string agLastFolder;

std::string NoTemporaryFile()
{
    SetDriverError(KIVEX_ERR_TEMP_FOLDER, "FAILED Screen png: Unable to write a temporary file");
    return {};
}
} // namespace

std::string SaveScreenPng(const ScreenImage& rxImage)
{
    Rgb555Image alFull = rxImage.Image();
    // A capture that ended early is filled up with zero pixels to the full width x height.
    alFull.amPixels.resize(std::size_t(alFull.amWidth) * alFull.amHeight, 0);
    std::string alPng = EncodePng(alFull.Rotated270());
    // Returning here leaves the previous image and its folder in place.
    if (alPng.empty())
        return {};

    std::lock_guard alLock(agMutex);
    if (!agLastFolder.empty())
    {
        ::unlink((agLastFolder + "/zev.png").c_str());
        ::rmdir(agLastFolder.c_str());
        agLastFolder.clear();
    }
    std::string alBase = EnvironmentValue("TMPDIR");
    // A relative TMPDIR would make the answered path depend on the working directory, so /tmp is
    // used instead.
    if (alBase.empty() || alBase[0] != '/')
        alBase = "/tmp";
    std::string alTemplate = alBase + "/kivex-screen-XXXXXX";
    // mkdtemp replaces the X's in alTemplate itself, which from here on is the folder's real name.
    if (!::mkdtemp(alTemplate.data()))
        return NoTemporaryFile();
    std::string alPath = alTemplate + "/zev.png";
    if (!WriteNewFile(alPath, alPng))
    {
        ::rmdir(alTemplate.c_str());
        return NoTemporaryFile();
    }
    agLastFolder = alTemplate;
    return alPath;
}
} // namespace Kivex
