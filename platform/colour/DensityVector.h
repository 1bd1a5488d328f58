#pragma once
// Status densities of a reflectance spectrum through the responses of a
// density standard: D = -log10(R) of the weighted reflectance, R at least
// 0.001. With the substrate flag relative to CMetry's paper white.
// A spectrum without values gives no densities (NaN).

#include "platform/colour/DStdClass.h"
#include "platform/colour/ReflectanceSpectrum.h"

class DensityVector
{
public:
    // The filters: 0 visual ("b"), 1 red ("c"), 2 green ("m"), 3 blue ("y"),
    // 4 the highest spectral density, 5 the automatic choice.
    enum Filter { Visual = 0, Cyan = 1, Magenta = 2, Yellow = 3, MaxDensity = 4, Automatic = 5 };

    // The density standard of CMetry's current measuring condition.
    DensityVector(const ReflectanceSpectrum& rxSpectrum, bool axSubstrate);
    DensityVector(const ReflectanceSpectrum& rxSpectrum, bool axSubstrate, const DStdClass& rxStandard);

    bool IsValid() const { return amValid; }
    // The density of a filter 0 to 5; NaN for any other.
    double operator[](int axFilter) const;
    // The filter of the largest of the three colour densities; the visual
    // filter when these lie within 0.1 of each other (a neutral colour).
    int AutoFilter() const;

    // -log10 of the reflectance, which counts as LowestReflectance at least.
    static double Density(double axReflectance);
    static constexpr double LowestReflectance = 0.001;

private:
    bool amValid = false;
    double amDensity[4] = {};
    double amMaxDensity = 0.0;
};
