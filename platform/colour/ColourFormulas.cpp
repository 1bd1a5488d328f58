#include "platform/colour/ColourFormulas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace ColourFormulas
{
namespace
{
constexpr double clDegree = std::numbers::pi / 180.0;
// CIE 15: the linear part of f(t) below (6/29)^3.
constexpr double clEpsilon = 216.0 / 24389.0;
constexpr double clKappaSlope = 841.0 / 108.0;
constexpr double clOffset = 4.0 / 29.0;
const double clCos30 = std::cos(30.0 * clDegree), clSin30 = std::sin(30.0 * clDegree);
const double clCos6 = std::cos(6.0 * clDegree), clSin6 = std::sin(6.0 * clDegree);
const double clCos63 = std::cos(63.0 * clDegree), clSin63 = std::sin(63.0 * clDegree);
// CIEDE2000: exactly opposite hues take the branch |h1' - h2'| <= 180, as the
// published pairs 10 and 14 do. Measured values reach the formula through
// single-precision XYZ (XYZVector), whose rounding of at most 2^-24 of X, Y
// and Z moves f = cbrt(t) by up to f/3 2^-24 (below t = 216/24389, on the
// straight part, by up to 0.069 2^-24), a' by 1.5 x 1000 and b by 400 times
// that, and so the hue by up to 1552 df / C' radians. A gap within what that
// can move it of 180 degrees is the tie: at L* = 50 and C' = 2.49 (pair 14)
// 0.0008 degrees, while the published pairs 9, 11, 12, 13 and 15 lie 0.0015 to
// 0.0035 degrees beside it and are decided by their angles.
double StoredHueMove(const LabValue& rxLab, double axChroma)
{
    const double fy = (rxLab.L + 16.0) / 116.0;
    const double f = std::max({std::fabs(fy), std::fabs(fy + rxLab.a / 500.0), std::fabs(fy - rxLab.b / 200.0)});
    return 1552.0 * std::max(f / 3.0, 0.069) * 0x1p-24 / axChroma;
}

// The cube root of t > 0: a first guess from the exponent bits, then two
// Halley steps (to within 1e-14 of std::cbrt, about three times faster).
inline double CubeRoot(double t)
{
    uint64_t alBits = 0;
    std::memcpy(&alBits, &t, sizeof alBits);
    alBits = alBits / 3 + 0x2A9F7893782DA1CEull;
    double y = 0.0;
    std::memcpy(&y, &alBits, sizeof y);
    for (int alStep = 0; alStep < 2; ++alStep)
    {
        const double y3 = y * y * y;
        y *= (y3 + 2.0 * t) / (2.0 * y3 + t);
    }
    return y;
}

inline double LabF(double t)
{
    return t > clEpsilon ? CubeRoot(t) : clKappaSlope * t + clOffset;
}

double LabFInverse(double f)
{
    return f > 6.0 / 29.0 ? f * f * f : (f - clOffset) / clKappaSlope;
}

double Square(double x)
{
    return x * x;
}

double Pow7(double x)
{
    const double x2 = x * x;
    return x2 * x2 * x2 * x;
}

// Parameters below 0.001 count as 0.001, so that no weighting divides by zero.
double Parameter(double k)
{
    return k < 0.001 || std::isnan(k) ? 0.001 : k;
}
} // namespace

LabValue XYZToLab(const XyzValue& rxXYZ, const XyzValue& rxWhite)
{
    const double fx = LabF(rxXYZ.X / rxWhite.X);
    const double fy = LabF(rxXYZ.Y / rxWhite.Y);
    const double fz = LabF(rxXYZ.Z / rxWhite.Z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

XyzValue LabToXYZ(const LabValue& rxLab, const XyzValue& rxWhite)
{
    const double fy = (rxLab.L + 16.0) / 116.0;
    const double fx = fy + rxLab.a / 500.0;
    const double fz = fy - rxLab.b / 200.0;
    return {rxWhite.X * LabFInverse(fx), rxWhite.Y * LabFInverse(fy), rxWhite.Z * LabFInverse(fz)};
}

double HueAngle(double axA, double axB)
{
    if (axA == 0.0 && axB == 0.0)
        return 0.0;
    const double h = std::atan2(axB, axA) / clDegree;
    return h < 0.0 ? h + 360.0 : h;
}

LchValue LabToLCh(const LabValue& rxLab)
{
    return {rxLab.L, std::sqrt(rxLab.a * rxLab.a + rxLab.b * rxLab.b), HueAngle(rxLab.a, rxLab.b)};
}

double HueDifference(const LchValue& rxSample, const LchValue& rxStandard)
{
    double dh = rxSample.h - rxStandard.h;
    if (dh > 180.0)
        dh -= 360.0;
    else if (dh < -180.0)
        dh += 360.0;
    return 2.0 * std::sqrt(rxSample.C * rxStandard.C) * std::sin(dh * clDegree / 2.0);
}

// DIN 6176: a logarithmic lightness, a* b* turned by 16 degrees with b
// compressed by 0.7, a logarithmic chroma.
LchValue LabToDIN99LCh(const LabValue& rxLab)
{
    const double cosA = std::cos(16.0 * clDegree);
    const double sinA = std::sin(16.0 * clDegree);
    const double L99 = 105.51 * std::log(1.0 + 0.0158 * rxLab.L);
    const double e = rxLab.a * cosA + rxLab.b * sinA;
    const double f = 0.7 * (-rxLab.a * sinA + rxLab.b * cosA);
    const double G = std::sqrt(e * e + f * f);
    const double C99 = std::log(1.0 + 0.045 * G) / 0.045;
    return {L99, C99, HueAngle(e, f)};
}

LabValue DIN99LChToLab99(const LchValue& rxLch99)
{
    const double h = rxLch99.h * clDegree;
    return {rxLch99.L, rxLch99.C * std::cos(h), rxLch99.C * std::sin(h)};
}

// CIE 15: Delta E*ab.
double CIE76(const LabValue& rxSample, const LabValue& rxStandard)
{
    return std::sqrt(Square(rxSample.L - rxStandard.L) + Square(rxSample.a - rxStandard.a)
                     + Square(rxSample.b - rxStandard.b));
}

// ISO 105-J03: CMC(l:c), weighted by the standard. A zero weighting gives 999.
double CMC(const LabValue& rxSample, const LabValue& rxStandard, double axL, double axC)
{
    const LchValue std1 = LabToLCh(rxStandard);
    const LchValue smp2 = LabToLCh(rxSample);
    const double L1 = std1.L;
    const double C1 = std1.C;
    const double h1 = std1.h;

    const double Sl = L1 < 16.0 ? 0.511 : 0.040975 * L1 / (1.0 + 0.01765 * L1);
    const double Sc = 0.0638 * C1 / (1.0 + 0.0131 * C1) + 0.638;
    const double C1_4 = Square(Square(C1));
    const double F = std::sqrt(C1_4 / (C1_4 + 1900.0));
    const double T = (h1 >= 164.0 && h1 <= 345.0) ? 0.56 + std::fabs(0.2 * std::cos((h1 + 168.0) * clDegree))
                                                  : 0.36 + std::fabs(0.4 * std::cos((h1 + 35.0) * clDegree));
    const double Sh = Sc * (F * T + 1.0 - F);

    const double delta_L = smp2.L - L1;
    const double delta_C = smp2.C - C1;
    const double delta_H2 = std::max(0.0, Square(rxSample.a - rxStandard.a) + Square(rxSample.b - rxStandard.b)
                                              - Square(delta_C));
    const double lSl = axL * Sl;
    const double cSc = axC * Sc;
    if (lSl == 0.0 || cSc == 0.0 || Sh == 0.0)
        return 999.0;
    return std::sqrt(Square(delta_L / lSl) + Square(delta_C / cSc) + delta_H2 / Square(Sh));
}

// CIE 116: CIE94 with K1 = 0.045, K2 = 0.015, weighted by the standard's chroma.
double CIE94(const LabValue& rxSample, const LabValue& rxStandard, double axKL, double axKC, double axKH)
{
    const double kL = Parameter(axKL);
    const double kC = Parameter(axKC);
    const double kH = Parameter(axKH);
    const double C1 = std::sqrt(Square(rxStandard.a) + Square(rxStandard.b));
    const double C2 = std::sqrt(Square(rxSample.a) + Square(rxSample.b));

    const double delta_L = rxSample.L - rxStandard.L;
    const double delta_C = C2 - C1;
    const double delta_H2 = std::max(0.0, Square(rxSample.a - rxStandard.a) + Square(rxSample.b - rxStandard.b)
                                              - Square(delta_C));
    const double Sl = 1.0;
    const double Sc = 1.0 + 0.045 * C1;
    const double Sh = 1.0 + 0.015 * C1;
    return std::sqrt(Square(delta_L / (kL * Sl)) + Square(delta_C / (kC * Sc)) + delta_H2 / Square(kH * Sh));
}

// CIE 142 / ISO/CIE 11664-6: CIEDE2000. Index 1 is the standard, 2 the sample.
// The hue terms work on the unit hue vectors u = (a', b') / C' where the
// standard's angle rules come to the same: the mean hue h' is the direction
// of u1 + u2 (the middle of the shorter arc), dH' = 2 sqrt(C1' C2') sin(dh'/2)
// is sqrt(C1' C2') |u2 - u1| signed by u1 x u2. Exactly opposite hues, where
// both are undefined, take the standard's angle rules as written.
double CIEDE2000(const LabValue& rxSample, const LabValue& rxStandard, double axKL, double axKC, double axKH)
{
    const double kL = Parameter(axKL);
    const double kC = Parameter(axKC);
    const double kH = Parameter(axKH);
    const double L1 = rxStandard.L, a1 = rxStandard.a, b1 = rxStandard.b;
    const double L2 = rxSample.L, a2 = rxSample.a, b2 = rxSample.b;
    const double pow25_7 = 6103515625.0;

    const double C1 = std::sqrt(a1 * a1 + b1 * b1);
    const double C2 = std::sqrt(a2 * a2 + b2 * b2);
    const double meanC7 = Pow7((C1 + C2) / 2.0);
    const double G = 0.5 * (1.0 - std::sqrt(meanC7 / (meanC7 + pow25_7)));

    const double a1_p = (1.0 + G) * a1;
    const double a2_p = (1.0 + G) * a2;
    const double C1_p = std::sqrt(a1_p * a1_p + b1 * b1);
    const double C2_p = std::sqrt(a2_p * a2_p + b2 * b2);

    const double delta_L_p = L2 - L1;
    const double delta_C_p = C2_p - C1_p;
    double delta_H_p = 0.0;
    // cos and sin of the mean hue h'.
    double cos_h = 1.0;
    double sin_h = 0.0;
    if (C1_p * C2_p == 0.0)
    {
        // A neutral colour: no hue difference; h' is the other colour's hue (or 0).
        if (C1_p + C2_p > 0.0)
        {
            cos_h = (a1_p + a2_p) / (C1_p + C2_p);
            sin_h = (b1 + b2) / (C1_p + C2_p);
        }
    }
    else
    {
        const double u1_a = a1_p / C1_p, u1_b = b1 / C1_p;
        const double u2_a = a2_p / C2_p, u2_b = b2 / C2_p;
        const double cross = u1_a * u2_b - u1_b * u2_a;
        const double dot = u1_a * u2_a + u1_b * u2_b;
        const double alTie = StoredHueMove(rxStandard, C1_p) + StoredHueMove(rxSample, C2_p);
        if (dot < 0.0 && std::fabs(cross) <= std::sin(alTie))
        {
            const double h1_p = HueAngle(a1_p, b1);
            const double h2_p = HueAngle(a2_p, b2);
            const double delta_h_p = h2_p - h1_p;
            double meanh_p = (h1_p + h2_p) / 2.0;
            if (std::fabs(h1_p - h2_p) > 180.0 + alTie / clDegree)
                meanh_p += h1_p + h2_p < 360.0 ? 180.0 : -180.0;
            delta_H_p = 2.0 * std::sqrt(C1_p * C2_p) * std::sin(delta_h_p * clDegree / 2.0);
            cos_h = std::cos(meanh_p * clDegree);
            sin_h = std::sin(meanh_p * clDegree);
        }
        else
        {
            const double chord = std::sqrt(Square(u2_a - u1_a) + Square(u2_b - u1_b));
            delta_H_p = std::copysign(std::sqrt(C1_p * C2_p) * chord, cross);
            const double sum_a = u1_a + u2_a, sum_b = u1_b + u2_b;
            const double sum = std::sqrt(sum_a * sum_a + sum_b * sum_b);
            cos_h = sum_a / sum;
            sin_h = sum_b / sum;
        }
    }
    const double meanh_p = HueAngle(cos_h, sin_h);
    const double meanL_p = (L1 + L2) / 2.0;
    const double meanC_p = (C1_p + C2_p) / 2.0;

    // T = 1 - 0.17 cos(h' - 30) + 0.24 cos(2h') + 0.32 cos(3h' + 6) - 0.20 cos(4h' - 63),
    // the multiple angles from cos h' and sin h'.
    const double cos2 = 2.0 * cos_h * cos_h - 1.0;
    const double sin2 = 2.0 * sin_h * cos_h;
    const double cos3 = cos_h * (2.0 * cos2 - 1.0);
    const double sin3 = sin_h * (2.0 * cos2 + 1.0);
    const double cos4 = 2.0 * cos2 * cos2 - 1.0;
    const double sin4 = 2.0 * sin2 * cos2;
    const double T = 1.0 - 0.17 * (cos_h * clCos30 + sin_h * clSin30) + 0.24 * cos2
                     + 0.32 * (cos3 * clCos6 - sin3 * clSin6) - 0.20 * (cos4 * clCos63 + sin4 * clSin63);
    const double delta_theta = 30.0 * std::exp(-Square((meanh_p - 275.0) / 25.0));
    const double meanC_p7 = Pow7(meanC_p);
    const double Rc = 2.0 * std::sqrt(meanC_p7 / (meanC_p7 + pow25_7));
    const double Sl = 1.0 + 0.015 * Square(meanL_p - 50.0) / std::sqrt(20.0 + Square(meanL_p - 50.0));
    const double Sc = 1.0 + 0.045 * meanC_p;
    const double Sh = 1.0 + 0.015 * meanC_p * T;
    const double Rt = -std::sin(2.0 * delta_theta * clDegree) * Rc;

    const double termL = delta_L_p / (kL * Sl);
    const double termC = delta_C_p / (kC * Sc);
    const double termH = delta_H_p / (kH * Sh);
    return std::sqrt(termL * termL + termC * termC + termH * termH + Rt * termC * termH);
}

// DIN 6176: the distance in DIN99 coordinates.
double DIN99(const LabValue& rxSample, const LabValue& rxStandard)
{
    return CIE76(DIN99LChToLab99(LabToDIN99LCh(rxSample)), DIN99LChToLab99(LabToDIN99LCh(rxStandard)));
}

// FMC-II (Friele, MacAdam, Chickering) on tristimulus values with Y = 100 for
// the white. Index 1 is the standard, 2 the sample.
double FMCII(const XyzValue& rxSample, const XyzValue& rxStandard)
{
    return FMCIIParts(rxSample, rxStandard).dE;
}

FmcParts FMCIIParts(const XyzValue& rxSample, const XyzValue& rxStandard)
{
    const double X1 = rxStandard.X, Y1 = rxStandard.Y, Z1 = rxStandard.Z;
    const double X2 = rxSample.X, Y2 = rxSample.Y, Z2 = rxSample.Z;

    const double P1 = 0.724 * X1 + 0.382 * Y1 - 0.098 * Z1;
    const double Q1 = -0.48 * X1 + 1.37 * Y1 + 0.1276 * Z1;
    const double S1 = 0.686 * Z1;
    const double P2 = 0.724 * X2 + 0.382 * Y2 - 0.098 * Z2;
    const double Q2 = -0.48 * X2 + 1.37 * Y2 + 0.1276 * Z2;
    const double S2 = 0.686 * Z2;

    const double P1_2 = P1 * P1;
    const double Q1_2 = Q1 * Q1;
    const double b = std::sqrt(0.0003098 * (S1 * S1 + 0.2015 * Y1 * Y1));
    const double K1 = 0.55669 + 0.049434 * Y1 - 0.00082575 * Y1 * Y1 + 0.0000079172 * Y1 * Y1 * Y1
                      - 0.000000030087 * Y1 * Y1 * Y1 * Y1;
    const double K2 = 0.17548 + 0.027556 * Y1 - 0.00057262 * Y1 * Y1 + 0.0000063893 * Y1 * Y1 * Y1
                      - 0.000000026731 * Y1 * Y1 * Y1 * Y1;

    double a = 0.000001;
    double delta_L1 = 0.000001;
    double delta_Crg = 0.000001;
    double delta_Cyb = 0.000001;
    if (P1 != 0.0 && Q1 != 0.0 && b != 0.0)
    {
        const double PQ1 = std::sqrt(P1_2 + Q1_2);
        a = std::sqrt(0.0000173 * (P1_2 + Q1_2) / (1.0 + 2.73 * P1_2 * Q1_2 / (P1_2 * P1_2 + Q1_2 * Q1_2)));
        delta_L1 = (P1 * (P2 - P1) + Q1 * (Q2 - Q1)) / PQ1;
        delta_Crg = K1 * (Q1 * (P2 - P1) - P1 * (Q2 - Q1)) / (PQ1 * a);
        delta_Cyb = K1 * (S1 * delta_L1 / PQ1 - (S2 - S1)) / b;
    }
    const double delta_L = K2 * 0.279 * delta_L1 / a;
    const double delta_C = std::sqrt(delta_Crg * delta_Crg + delta_Cyb * delta_Cyb);
    return {std::sqrt(delta_C * delta_C + delta_L * delta_L), delta_L, delta_C, delta_Crg, delta_Cyb};
}
} // namespace ColourFormulas
