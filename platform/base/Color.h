/*
 * Plain colour values that convert between 8-bit and 16-bit channels; widening and narrowing again
 * gives back the same 8-bit value.
 */
#pragma once
// Colours with 16-bit channels, as the GUI library keeps them; an 8-bit
// channel value v is held as v * 0x101.

#include <cstdint>

enum ColorName
{
    COL_BLACK = 0, COL_BLUE, COL_GREEN, COL_CYAN, COL_RED, COL_MAGENTA, COL_BROWN, COL_GRAY,
    COL_LIGHTGRAY, COL_LIGHTBLUE, COL_LIGHTGREEN, COL_LIGHTCYAN, COL_LIGHTRED, COL_LIGHTMAGENTA,
    COL_YELLOW, COL_WHITE
};

class Color
{
public:
    Color() = default;
    Color(ColorName axName);
    // Takes 16-bit channels: 255 here is 0x00FF, which reads as 0 in 8 bits. Use FromRgb8 for
    // 8-bit values.
    Color(uint16_t axRed, uint16_t axGreen, uint16_t axBlue) : amRed(axRed), amGreen(axGreen), amBlue(axBlue) {}
    static Color FromRgb8(uint8_t axRed, uint8_t axGreen, uint8_t axBlue)
    {
        // 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF, so full intensity reaches the top of the
        // range without overflow.
        return Color(uint16_t(axRed * 0x101), uint16_t(axGreen * 0x101), uint16_t(axBlue * 0x101));
    }
    uint16_t GetRed() const { return amRed; }
    uint16_t GetGreen() const { return amGreen; }
    uint16_t GetBlue() const { return amBlue; }
    // Keeps the high byte only: 0x80FF and 0x8080 both read as 0x80, yet compare as different
    // colours.
    uint8_t GetRed8() const { return uint8_t(amRed >> 8); }
    uint8_t GetGreen8() const { return uint8_t(amGreen >> 8); }
    uint8_t GetBlue8() const { return uint8_t(amBlue >> 8); }
    void SetRed(uint16_t axValue) { amRed = axValue; }
    void SetGreen(uint16_t axValue) { amGreen = axValue; }
    void SetBlue(uint16_t axValue) { amBlue = axValue; }
    friend bool operator==(const Color&, const Color&) = default;

private:
    uint16_t amRed = 0;
    uint16_t amGreen = 0;
    uint16_t amBlue = 0;
};
