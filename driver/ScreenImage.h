#pragma once
// The instrument screen assembled from capture chunks: at most 153600 bytes
// of 16-bit pixels, red and blue swapped on the way in.

#include "platform/winapi/Rgb555Image.h"

#include <string>

namespace Kivex
{
constexpr std::size_t SCREEN_BUFFER_BYTES = 153600;

class ScreenImage
{
public:
    // False when the size is not positive or needs more than the buffer.
    bool SetSize(int axWidth, int axHeight);
    // The chunk's pixels, low byte first (an odd last byte is ignored);
    // false when they would run past width x height.
    bool Append(const std::string& rxChunk);
    // The converted pixels, low byte first, not turned.
    std::string Bytes() const;
    const Rgb555Image& Image() const { return amImage; }

private:
    Rgb555Image amImage;
    std::size_t amCapacity = 0;
};

// Writes the screen turned by 270 degrees as "zev.png" into a new private
// folder and answers the file's path, empty on failure. The folder of the
// previous capture is removed.
std::string SaveScreenPng(const ScreenImage& rxImage);
} // namespace Kivex
