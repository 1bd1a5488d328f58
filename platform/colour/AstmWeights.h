#pragma once
// Weights for tristimulus values from 10 nm reflectance data as ASTM E308
// computes them, with the weights made by the ASTM E2022 method. TintWard's
// illuminants (IlluminantRepository) and the Kivex driver's integer tables
// (tools/kivex-weights) are both made here:
//
//  1. the illuminant's relative power at 1 nm, interpolated linearly from its
//     table (0 outside it); the colour-matching functions at 1 nm as tabulated;
//  2. for the 10 nm points from 360 to 780 nm, a point's weight is the sum over
//     the 1 nm wavelengths 360..780 of power x colour-matching value x that
//     point's coefficient in third-order Lagrange interpolation of the
//     reflectance from the 10 nm points: the four nearest points inside the
//     range, the three nearest in the first (360-370 nm) and the last
//     (770-780 nm) interval; at a point's own wavelength the point takes the
//     whole product;
//  3. truncation to the spectrum's range as ASTM E308 does it: the weights of
//     the points below the first measured wavelength are added to the first
//     point's, those above the last to the last point's.
//
// The weights come unscaled; the callers scale them (TintWard: the y row sums
// to 100; the driver: each row to 1000 x its white-point component).

#include <array>
#include <vector>

namespace AstmWeights
{
// ASTM E2022's range of 10 nm points.
constexpr int FirstWavelength = 360;
constexpr int LastWavelength = 780;
constexpr int Interval = 10;

// Values at amStart, amStart + amStep, ... nm.
struct SampledCurve
{
    double amStart = 0.0;
    double amStep = 1.0;
    std::vector<double> amValues;

    // Linear between the table's points, 0 outside them.
    double At(double axWavelength) const;
    // The wavelength of the last value.
    double End() const { return amStart + amStep * double(amValues.size() - 1); }
};

// The x, y and z colour-matching functions of one observer.
using Observer = std::array<SampledCurve, 3>;

// The weights of the 10 nm points amFirst, amFirst + 10, ... nm, one row
// each for x, y and z.
struct WeightRows
{
    int amFirst = 0;
    std::array<std::vector<double>, 3> amRows;
};

// The weights of the points axFirst..axLast nm, truncated as in 3. Throws
// std::invalid_argument unless both lie on the 10 nm grid of 360..780 nm
// with axFirst < axLast.
WeightRows Compute(const SampledCurve& rxPower, const Observer& rxObserver, int axFirst, int axLast);
} // namespace AstmWeights
