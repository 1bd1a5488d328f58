/*
 * Turns an illuminant's power curve and three observer curves into rows of 10 nm weights. Compute
 * samples the curves through SampledCurve::At at each whole nanometre and spreads each product
 * over neighbouring grid points. It does so for the full grid first and cuts to the requested
 * range afterwards, so the interpolation nodes never depend on that range. Nothing is kept between
 * calls.
 */
#include "platform/colour/AstmWeights.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace AstmWeights
{
namespace
{
// Counts both ends: (780 - 360) / 10 + 1 = 43 points, indexed 0 to 42.
constexpr int clPoints = (LastWavelength - FirstWavelength) / Interval + 1;

int PointWavelength(int axPoint)
{
    return FirstWavelength + Interval * axPoint;
}

bool OnGrid(int axWavelength)
{
    return axWavelength >= FirstWavelength && axWavelength <= LastWavelength
           && (axWavelength - FirstWavelength) % Interval == 0;
}
} // namespace

double SampledCurve::At(double axWavelength) const
{
    if (amValues.empty() || !(amStep > 0.0))
        return 0.0;
    const double alPosition = (axWavelength - amStart) / amStep;
    const double alLast = double(amValues.size() - 1);
    // Half a millionth of a step of slack, for grids that are not whole numbers.
    if (alPosition < -5e-7 || alPosition > alLast + 5e-7)
        return 0.0;
    // The slack snaps a position just below a table point onto it: 2.9999998 gives index 3 and a
    // share of about -2e-7, which returns value 3 unblended.
    const double alIndex = std::floor(alPosition + 5e-7);
    const std::size_t i = std::size_t(std::min(alIndex, alLast));
    const double alShare = alPosition - double(i);
    if (i + 1 >= amValues.size() || std::fabs(alShare) < 5e-7)
        return amValues[i];
    return amValues[i] + alShare * (amValues[i + 1] - amValues[i]);
}

WeightRows Compute(const SampledCurve& rxPower, const Observer& rxObserver, int axFirst, int axLast)
{
    if (!OnGrid(axFirst) || !OnGrid(axLast) || axFirst >= axLast)
        throw std::invalid_argument("AstmWeights: the range must lie on the 10 nm points of 360 to 780 nm");

    std::array<std::array<double, clPoints>, 3> alFull = {};
    for (int alWavelength = FirstWavelength; alWavelength <= LastWavelength; ++alWavelength)
    {
        const double alPower = rxPower.At(alWavelength);
        double alProducts[3];
        for (int c = 0; c < 3; ++c)
            alProducts[c] = alPower * rxObserver[std::size_t(c)].At(alWavelength);
        const int alOffset = alWavelength - FirstWavelength;
        if (alOffset % Interval == 0)
        {
            for (int c = 0; c < 3; ++c)
                alFull[std::size_t(c)][std::size_t(alOffset / Interval)] += alProducts[c];
            continue;
        }
        // The interval [p_j, p_j+1] holding the wavelength and the points of
        // its interpolation polynomial.
        const int j = alOffset / Interval;
        // At 374 nm j is 1 and the nodes are 360 to 390. The end intervals have no outer
        // neighbour: 365 nm uses 360 to 380, 775 nm uses 760 to 780.
        int alFirstNode = j - 1;
        int alNodes = 4;
        if (j == 0)
            alFirstNode = 0, alNodes = 3;
        else if (j == clPoints - 2)
            alFirstNode = clPoints - 3, alNodes = 3;
        for (int k = alFirstNode; k < alFirstNode + alNodes; ++k)
        {
            double alCoefficient = 1.0;
            // The coefficients of one wavelength sum to 1, so spreading keeps the product's total.
            // For 365 nm they are 0.375, 0.75 and -0.125; negative shares are normal.
            for (int m = alFirstNode; m < alFirstNode + alNodes; ++m)
                if (m != k)
                    alCoefficient *= double(alWavelength - PointWavelength(m)) / double(PointWavelength(k) - PointWavelength(m));
            for (int c = 0; c < 3; ++c)
                alFull[std::size_t(c)][std::size_t(k)] += alCoefficient * alProducts[c];
        }
    }

    const int alFirstPoint = (axFirst - FirstWavelength) / Interval;
    const int alLastPoint = (axLast - FirstWavelength) / Interval;
    WeightRows alRows;
    alRows.amFirst = axFirst;
    for (int c = 0; c < 3; ++c)
    {
        const auto& rlFull = alFull[std::size_t(c)];
        std::vector<double>& rlRow = alRows.amRows[std::size_t(c)];
        // For 400 to 700 nm this copies points 4 to 34, 31 values. Points 0 to 3 then go into the
        // front, so the row's sum is preserved.
        rlRow.assign(rlFull.begin() + alFirstPoint, rlFull.begin() + alLastPoint + 1);
        for (int k = 0; k < alFirstPoint; ++k)
            rlRow.front() += rlFull[std::size_t(k)];
        for (int k = alLastPoint + 1; k < clPoints; ++k)
            rlRow.back() += rlFull[std::size_t(k)];
    }
    return alRows;
}
} // namespace AstmWeights
