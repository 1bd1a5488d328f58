#pragma once
// The pixels of a bitmap held in memory: 8-bit RGB, row by row. Filled by the
// GUI layer (a copy of a device's pixels) and drawn back by it.

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"

#include <cstdint>
#include <vector>

class BitmapPixels
{
public:
    BitmapPixels() = default;
    BitmapPixels(const Size& rxSize, const Color& rxFill)
        : amWidth(rxSize.Width() > 0 ? rxSize.Width() : 0), amHeight(rxSize.Height() > 0 ? rxSize.Height() : 0),
          amRgb(std::size_t(amWidth) * std::size_t(amHeight), Pack(rxFill))
    {
    }

    Size GetSizePixel() const { return Size(amWidth, amHeight); }
    bool IsInside(long axX, long axY) const { return axX >= 0 && axY >= 0 && axX < amWidth && axY < amHeight; }
    // Outside the bitmap: black.
    Color GetPixel(long axX, long axY) const
    {
        if (!IsInside(axX, axY))
            return Color();
        uint32_t alRgb = amRgb[Index(axX, axY)];
        return Color::FromRgb8(uint8_t(alRgb >> 16), uint8_t(alRgb >> 8), uint8_t(alRgb));
    }
    void SetPixel(long axX, long axY, const Color& rxColor)
    {
        if (IsInside(axX, axY))
            amRgb[Index(axX, axY)] = Pack(rxColor);
    }
    // 0xRRGGBB per pixel, rows top to bottom.
    const std::vector<uint32_t>& Rgb() const { return amRgb; }
    std::vector<uint32_t>& Rgb() { return amRgb; }

    static uint32_t Pack(const Color& rxColor)
    {
        return uint32_t(rxColor.GetRed8()) << 16 | uint32_t(rxColor.GetGreen8()) << 8 | rxColor.GetBlue8();
    }

private:
    std::size_t Index(long axX, long axY) const { return std::size_t(axY) * std::size_t(amWidth) + std::size_t(axX); }

    long amWidth = 0;
    long amHeight = 0;
    std::vector<uint32_t> amRgb;
};
