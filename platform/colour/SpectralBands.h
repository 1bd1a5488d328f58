#pragma once
// The 36 bands of a reflectance spectrum: 380 to 730 nm in 10 nm steps.

namespace SpectralBands
{
constexpr int Count = 36;
constexpr int FirstWavelength = 380;
constexpr int Step = 10;

inline int Wavelength(int axIndex)
{
    return FirstWavelength + Step * axIndex;
}
} // namespace SpectralBands
