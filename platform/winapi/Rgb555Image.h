#pragma once
// A 16-bit 5-5-5 image (red in bits 10-14, blue in bits 0-4), its rotation
// and a PNG writer on zlib.

#include <cstdint>
#include <string>
#include <vector>

struct Rgb555Image
{
    int amWidth = 0;
    int amHeight = 0;
    std::vector<uint16_t> amPixels; // rows top down

    // Turned by 270 degrees clockwise (90 counter-clockwise): width and
    // height swap, the top-right corner comes to the top left.
    Rgb555Image Rotated270() const;
};

// The image as a PNG with 8-bit RGB; empty when it has no pixels.
std::string EncodePng(const Rgb555Image& rxImage);

// Writes the bytes to a new file (never an existing one or a link), mode 0600.
bool WriteNewFile(const std::string& rxPath, const std::string& rxBytes);
