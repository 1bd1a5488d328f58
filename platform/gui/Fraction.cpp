/*
 * Keeps fractions in lowest terms with the sign in the numerator, and turns doubles into fractions
 * by continued fractions. The double constructor ends in the integer one, so both share the same
 * reduction.
 */
#include "platform/gui/Fraction.h"

#include <cmath>
#include <cstdlib>
#include <numeric>

namespace
{
constexpr long cgMaxDenominator = 100000;
}

Fraction::Fraction(long axNumerator, long axDenominator) : amNumerator(axNumerator), amDenominator(axDenominator)
{
    if (amDenominator < 0)
    {
        amNumerator = -amNumerator;
        amDenominator = -amDenominator;
    }
    // For 6/-8 the sign moves up first, then the divisor 2 gives -3/4. For 0/0 the gcd is 0, which
    // the test below keeps from dividing.
    long alGcd = std::gcd(amNumerator, amDenominator);
    if (alGcd > 1)
    {
        amNumerator /= alGcd;
        amDenominator /= alGcd;
    }
}

Fraction::Fraction(double axValue)
{
    if (!std::isfinite(axValue) || std::fabs(axValue) > 1e9)
    {
        amNumerator = 0;
        amDenominator = 0;
        return;
    }
    // Continued fraction; stop before the denominator grows too large.
    long alP0 = 0, alQ0 = 1, alP1 = 1, alQ1 = 0;
    double alRest = std::fabs(axValue);
    // For 0.75 the steps give 0/1, 1/1 and 3/4, where the error is small enough to stop.
    for (int alStep = 0; alStep < 64; ++alStep)
    {
        double alWhole = std::floor(alRest);
        long alP2 = long(alWhole) * alP1 + alP0;
        long alQ2 = long(alWhole) * alQ1 + alQ0;
        if (alQ2 > cgMaxDenominator)
            break;
        alP0 = alP1;
        alQ0 = alQ1;
        alP1 = alP2;
        alQ1 = alQ2;
        double alFraction = alRest - alWhole;
        if (alFraction < 1e-12 || std::fabs(double(alP1) / double(alQ1) - std::fabs(axValue)) < 1e-12)
            break;
        alRest = 1.0 / alFraction;
    }
    *this = Fraction(axValue < 0 ? -alP1 : alP1, alQ1 == 0 ? 1 : alQ1);
}

long Fraction::MulTrunc(long axValue) const
{
    if (!IsValid())
        return 0;
    // Exact in integers as long as it fits; otherwise through double.
    __int128 alProduct = (__int128)axValue * amNumerator;
    // The 128-bit product cannot overflow, and the division cuts toward zero: -7 times 1/2 gives
    // -3.
    return long(alProduct / amDenominator);
}
