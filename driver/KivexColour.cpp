/*
 * Turns reflectance spectra into XYZ, Lab, Hunter Lab and LCh values, and computes colour
 * differences, strength, density and other scores from them. A spectrum is first weighted into XYZ
 * for an illuminant index, then related to the white of that same index; the difference formulas
 * take the standard first and the sample second. The conversions zero their outputs and return
 * false for a bad index or a null spectrum, while differences taken from spectra return -1. The
 * functions keep no state between calls.
 */
#include "driver/KivexColour.h"

#include "platform/colour/ColourFormulas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace KvColour
{
namespace
{
constexpr double clDegree = std::numbers::pi / 180.0;
// An index into gKvWeights. ColourStrength and HueSegmentScore do not look at the result of
// SpectrumToXYZ, so it must stay below KV_ILLUMINANT_COUNT.
constexpr int clD65Ten = 7;

double Square(double x)
{
    return x * x;
}

// The cube root of t, with a straight line for small t. The logarithm is reached for positive t
// alone, so 0 and negative values are covered by the line. Both branches give about 0.2069 at
// 0.008856, so there is no visible step.
double LabF(double t)
{
    return t > 0.008856 ? std::exp(std::log(t) / 3.0) : 7.787 * t + 0.137931034;
}

double LabFInverse(double f)
{
    // 0.2069 is LabF at its bend, so each side is undone by its own inverse.
    return f < 0.2069 ? (f - 0.137931034) / 7.787 : f * f * f;
}

// The hue angle in degrees, counted from 0 upwards: a 0 with b -1 gives -90 from atan2 and so 270.
// A neutral colour has no hue and gets 0.
double Hue(double a, double b)
{
    if (a == 0.0 && b == 0.0)
        return 0.0;
    double h = std::atan2(b, a) / clDegree;
    return h < 0.0 ? h + 360.0 : h;
}

double Chroma(const KvLab& rxLab)
{
    return std::sqrt(Square(rxLab.a) + Square(rxLab.b));
}

// Sample hue minus standard hue, brought into -180 .. 180.
double HueGap(const KvLab& rxStandard, const KvLab& rxSample)
{
    // A standard at 350 and a sample at 10 differ by -340, which becomes 20, the short way round.
    double d = Hue(rxSample.a, rxSample.b) - Hue(rxStandard.a, rxStandard.b);
    if (d > 180.0)
        d -= 360.0;
    else if (d < -180.0)
        d += 360.0;
    return d;
}

// The unsigned hue difference sqrt|da^2 + db^2 - dC^2|.
double HueTerm(const KvLab& rxStandard, const KvLab& rxSample)
{
    const double dC = Chroma(rxSample) - Chroma(rxStandard);
    // Rounding can take the sum slightly below 0 when the hues are equal, and fabs keeps sqrt from
    // returning NaN. From a 3, b 4 to a 4, b 3 the chroma stays 5, so the term is the square root
    // of 2.
    return std::sqrt(std::fabs(Square(rxSample.a - rxStandard.a) + Square(rxSample.b - rxStandard.b) - dC * dC));
}

// Raises a factor to 0.001, zero and negative ones too, so that it can be divided by.
double AtLeast(double k)
{
    return k < 0.001 ? 0.001 : k;
}

// A quotient whose zero denominator gives 999.
double Part(double axNumerator, double axDenominator)
{
    return axDenominator == 0.0 ? 999.0 : axNumerator / axDenominator;
}

LabValue ToLabValue(const KvLab& rxLab)
{
    return {rxLab.L, rxLab.a, rxLab.b};
}

bool SpectrumLab(const float* apSpectrum, int anIndex, KvLab& rxLab)
{
    double X = 0.0, Y = 0.0, Z = 0.0;
    return SpectrumToXYZ(apSpectrum, anIndex, X, Y, Z) && XYZToLab(X, Y, Z, anIndex, rxLab.L, rxLab.a, rxLab.b);
}

// One hue segment: it holds from xStart to the start of the next row. xBase is the value at
// xStart, and the three coefficients form a cubic in hundredths of a degree's distance from it.
struct HueRow
{
    double xStart, xBase, xC1, xC2, xC3;
};
// Fills the tables up to nine rows, which the search in HueSegmentScore walks from the end. Starts
// have to rise within a table.
constexpr HueRow clEnd{360.0, 1, 1, 1, 1};
// Starts above any hue that can be computed, so it is never chosen; it pads the tables with seven
// segments.
constexpr HueRow clPastEnd{360.01, 1, 1, 1, 1};
constexpr HueRow clHueRows[4][9] = {
    {{0, 2.25, 1.85034, 8.68115, -11.6328},
     {60, 3.973, 1.51213, -6.23596, 3.89874},
     {156, 3.127, -1.21851, 5.39038, -8.91809},
     {224, 1.987, -4.00696, -47.8125, 284.023},
     {240, 1.285, 7.42688, -17.5547, 8.95508},
     {268, 2.185, 0.822426, 0.741241, -2.73209},
     {340, 2.142, -1.032, 8.05627, -0.828125},
     clEnd,
     clPastEnd},
    {{0, 2.04, 1.80164, 9.15625, -12.6865},
     {52, 3.669, 1.4459, -3.59046, 2.00006},
     {140, 3.524, 1.21893, -8.80359, 7.20239},
     {196, 2.71, -0.562195, -9.45264, 1.99219},
     {236, 1.101, -4.18735, 16.9717, 118.672},
     {252, 1.351, 7.98462, -9.83203, -14.2773},
     {276, 2.504, 1.54935, -3.91061, 1.62125},
     {340, 2.319, -2.57889, -4.03809, 50.0312},
     clEnd},
    {{0, 2.345, -0.634155, 11.2192, -7.88379},
     {52, 3.94, 2.4057, -4.96634, 2.47712},
     {148, 3.864, -1.28906, 1.00537, -3.8938},
     {224, 1.756, -4.93951, -20.8896, 188.117},
     {244, 1.438, 5.80115, -1.0498, -12.9629},
     {280, 2.785, 1.67851, -3.35052, 1.46381},
     {336, 2.932, -1.5271, -15.6045, 49.1836},
     clEnd,
     clPastEnd},
    {{0, 2.36, -3.05167, 11.0864, 30.0801},
     {28, 3.035, 8.95835, -15.2949, -9.64844},
     {56, 4.127, -0.28082, 5.0835, -1.5742},
     {96, 4.727, 2.57528, -6.64651, 2.61005},
     {148, 4.636, -2.0872, 0.12793, -3.27197},
     {224, 1.687, -5.801, 28.7262, 27.2941},
     {244, 1.895, 6.0961, -8.30859, 2.31348},
     {292, 3.162, 0.66899, -3.24585, 0.796387},
     clEnd},
};
constexpr double clHueOffsets[4] = {0.0, 19.0, 29.0, 41.0};
} // namespace

bool IsValidIndex(int anIndex)
{
    return anIndex >= 0 && anIndex < KV_ILLUMINANT_COUNT;
}

// Sums the spectrum against three rows of weights. apSpectrum must hold KV_SPECTRUM_POINTS values.
bool SpectrumToXYZ(const float* apSpectrum, int anIndex, double& rxX, double& rxY, double& rxZ)
{
    rxX = rxY = rxZ = 0.0;
    if (!IsValidIndex(anIndex) || !apSpectrum)
        return false;
    const KvWeights& rxWeights = gKvWeights[anIndex];
    double axSum[3] = {0.0, 0.0, 0.0};
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < KV_SPECTRUM_POINTS; ++i)
            axSum[c] += double(apSpectrum[i]) * rxWeights.anRow[c][i];
    // The weights are stored 100000 times too large: a point of 50 with weight 2000 adds 1.
    rxX = axSum[0] / 100000.0;
    rxY = axSum[1] / 100000.0;
    rxZ = axSum[2] / 100000.0;
    return true;
}

bool SpectrumToXYZf(const float* apSpectrum, int anIndex, float& rxX, float& rxY, float& rxZ)
{
    double X = 0.0, Y = 0.0, Z = 0.0;
    // The sums are made in double and narrowed at the end; on failure the zeros are passed on.
    const bool bOk = SpectrumToXYZ(apSpectrum, anIndex, X, Y, Z);
    rxX = float(X);
    rxY = float(Y);
    rxZ = float(Z);
    return bOk;
}

// anIndex must be the one the XYZ values were computed with, or they are related to the wrong
// white.
bool XYZToLab(double axX, double axY, double axZ, int anIndex, float& rxL, float& rxA, float& rxB)
{
    rxL = rxA = rxB = 0.0f;
    if (!IsValidIndex(anIndex))
        return false;
    const KvWhite& rxW = gKvWhites[anIndex];
    const double tx = axX / rxW.Xn, ty = axY / rxW.Yn, tz = axZ / rxW.Zn;
    const double fx = LabF(tx), fy = LabF(ty), fz = LabF(tz);
    // 903.292 is 116 times 7.787, so below the bend L is the straight line of LabF with its offset
    // cancelled. Y equal to the white gives fy 1 and L 100.
    rxL = float(ty > 0.008856 ? 116.0 * fy - 16.0 : 903.292 * ty);
    rxA = float(500.0 * (fx - fy));
    rxB = float(200.0 * (fy - fz));
    return true;
}

bool XYZToLabRecord(const KvXYZ& rxXYZ, int anIndex, KvLab& rxLab)
{
    return XYZToLab(rxXYZ.X, rxXYZ.Y, rxXYZ.Z, anIndex, rxLab.L, rxLab.a, rxLab.b);
}

bool LabToXYZ(const KvLab& rxLab, int anIndex, KvXYZ& rxXYZ)
{
    rxXYZ = {};
    if (!IsValidIndex(anIndex))
        return false;
    const KvWhite& rxW = gKvWhites[anIndex];
    double ty = 0.0, fy = 0.0;
    // L 8 is the bend seen from this side: (8 + 16) / 116 is 0.2069. An L of 50 takes the cube: 66
    // / 116 is 0.569 and ty 0.184.
    if (rxLab.L < 8.0f)
    {
        ty = rxLab.L / 903.292;
        fy = 7.787 * ty + 0.137931034;
    }
    else
    {
        fy = (rxLab.L + 16.0) / 116.0;
        ty = fy * fy * fy;
    }
    // a and b are offsets from fy, so X and Z can be found once L has given fy.
    const double fx = fy + rxLab.a / 500.0, fz = fy - rxLab.b / 200.0;
    rxXYZ.X = float(LabFInverse(fx) * rxW.Xn);
    rxXYZ.Y = float(ty * rxW.Yn);
    rxXYZ.Z = float(LabFInverse(fz) * rxW.Zn);
    return true;
}

bool XYZToHunterLab(double axX, double axY, double axZ, int anIndex, float& rxL, float& rxA, float& rxB)
{
    rxL = rxA = rxB = 0.0f;
    if (!IsValidIndex(anIndex))
        return false;
    const KvWhite& rxW = gKvWhites[anIndex];
    const double ty = axY / rxW.Yn;
    const double s = ty > 0.0 ? std::sqrt(ty) : 0.0;
    // a and b divide by s, so black, or a Y below 0, keeps the zeros set above and still counts as
    // success. A quarter of the white's Y gives s 0.5 and L 50.
    if (s == 0.0)
        return true;
    rxL = float(100.0 * s);
    rxA = float(rxW.Ka * (axX / rxW.Xn - ty) / s);
    rxB = float(rxW.Kb * (ty - axZ / rxW.Zn) / s);
    return true;
}

bool HunterLabToXYZ(const KvLab& rxLab, int anIndex, KvXYZ& rxXYZ)
{
    rxXYZ = {};
    if (!IsValidIndex(anIndex))
        return false;
    const KvWhite& rxW = gKvWhites[anIndex];
    const double t = Square(rxLab.L / 100.0), s = std::sqrt(t);
    rxXYZ.Y = float(rxW.Yn * t);
    // XYZToHunterLab solved for X, and for Z below. The division is by Ka and Kb, not by s, so L 0
    // needs no special case.
    rxXYZ.X = float(rxW.Xn * (s * rxLab.a + rxW.Ka * t) / rxW.Ka);
    rxXYZ.Z = float(rxW.Zn * (rxW.Kb * t - s * rxLab.b) / rxW.Kb);
    return true;
}

void LabToLCh(KvLab& rxLab, KvLCh& rxLCh)
{
    // Changes the caller's record too: an a of exactly 0 is replaced there as well.
    if (rxLab.a == 0.0f)
        rxLab.a = 0.000001f;
    rxLCh.L = rxLab.L;
    rxLCh.C = float(Chroma(rxLab));
    rxLCh.h = float(Hue(rxLab.a, rxLab.b));
}

// The hue is in degrees, and values outside 0 to 360 work because sine and cosine repeat.
void LChToLab(const KvLCh& rxLCh, KvLab& rxLab)
{
    rxLab.L = rxLCh.L;
    rxLab.a = float(rxLCh.C * std::cos(rxLCh.h * clDegree));
    rxLab.b = float(rxLCh.C * std::sin(rxLCh.h * clDegree));
}

bool SpectrumToLab(const float* apSpectrum, KvLab& rxLab, int anIndex, bool abHunter)
{
    rxLab = {};
    double X = 0.0, Y = 0.0, Z = 0.0;
    if (!SpectrumToXYZ(apSpectrum, anIndex, X, Y, Z))
        return false;
    return abHunter ? XYZToHunterLab(X, Y, Z, anIndex, rxLab.L, rxLab.a, rxLab.b)
                    : XYZToLab(X, Y, Z, anIndex, rxLab.L, rxLab.a, rxLab.b);
}

// C and h come from whichever Lab was asked for, so with abHunter they are Hunter values and not
// comparable with the others.
bool SpectrumToLabLCh(const float* apSpectrum, KvLabLCh& rxRecord, int anIndex, bool abHunter)
{
    rxRecord = {};
    KvLab xLab;
    if (!SpectrumToLab(apSpectrum, xLab, anIndex, abHunter))
        return false;
    rxRecord.L = xLab.L;
    rxRecord.a = xLab.a;
    rxRecord.b = xLab.b;
    rxRecord.C = float(Chroma(xLab));
    rxRecord.h = float(Hue(xLab.a, xLab.b));
    return true;
}

bool SpectrumToHunterLCh(const float* apSpectrum, KvLabLCh& rxRecord, int anIndex)
{
    return SpectrumToLabLCh(apSpectrum, rxRecord, anIndex, true);
}

bool SpectrumToColourRecord(const float* apSpectrum, int anIndex, KvColourRecord& rxRecord)
{
    rxRecord = {};
    KvLabLCh xHunter;
    double X = 0.0, Y = 0.0, Z = 0.0, x = 0.0, y = 0.0;
    if (!SpectrumToHunterLCh(apSpectrum, xHunter, anIndex) || !SpectrumToXYZ(apSpectrum, anIndex, X, Y, Z))
        return false;
    Chromaticity(X, Y, Z, x, y);
    // Filled by position, so the order here must follow the fields of KvColourRecord. C and h are
    // the Hunter ones.
    rxRecord = {xHunter.L, xHunter.a, xHunter.b, xHunter.C, xHunter.h, float(x), float(y),
                float(X),  float(Y),  float(Z)};
    return true;
}

void Chromaticity(double axX, double axY, double axZ, double& rxX, double& rxY)
{
    const double xSum = axX + axY + axZ;
    // A sum of 0 has no chromaticity and gives 0, 0. For 95, 100, 105 the result is 0.3167 and
    // 0.3333.
    rxX = xSum == 0.0 ? 0.0 : axX / xSum;
    rxY = xSum == 0.0 ? 0.0 : axY / xSum;
}

double DeltaEab(const KvLab& rxStandard, const KvLab& rxSample)
{
    return std::sqrt(Square(rxSample.L - rxStandard.L) + Square(rxSample.a - rxStandard.a)
                     + Square(rxSample.b - rxStandard.b));
}

// Adds the differences under both illuminants: 1.5 and 2 give 3.5. A true result cannot be
// negative, so -1 marks a failure clearly.
double DeltaEabTwoIlluminants(const float* apStandard, const float* apSample, int anIndex1, int anIndex2)
{
    KvLab axLab[4];
    if (!SpectrumLab(apStandard, anIndex1, axLab[0]) || !SpectrumLab(apSample, anIndex1, axLab[1])
        || !SpectrumLab(apStandard, anIndex2, axLab[2]) || !SpectrumLab(apSample, anIndex2, axLab[3]))
        return -1.0;
    return DeltaEab(axLab[0], axLab[1]) + DeltaEab(axLab[2], axLab[3]);
}

double MetamerismIndex(const float* apStandard, const float* apSample, int anIndex1, int anIndex2)
{
    KvLab p1, p2, q1, q2;
    if (!SpectrumLab(apStandard, anIndex1, p1) || !SpectrumLab(apStandard, anIndex2, p2)
        || !SpectrumLab(apSample, anIndex1, q1) || !SpectrumLab(apSample, anIndex2, q2))
        return -1.0;
    // Compares how far each colour moves when the illuminant changes, not how far apart they are.
    // If the sample's L goes from 50 to 52 and the standard's from 50 to 51, dL is -2 + 1 = -1;
    // equal shifts give 0.
    const double dL = (q1.L - q2.L) - (p1.L - p2.L);
    const double da = (q1.a - q2.a) - (p1.a - p2.a);
    const double db = (q1.b - q2.b) - (p1.b - p2.b);
    return std::sqrt(dL * dL + da * da + db * db);
}

namespace
{
struct CmcWeights
{
    double xSL, xSC, xSH;
};

// The CMC weights of the standard; xSL is -999 when its denominator is 0.
CmcWeights CmcOf(const KvLab& rxStandard)
{
    const double L1 = rxStandard.L, C1 = Chroma(rxStandard);
    const double h1 = Hue(rxStandard.a, rxStandard.b) * clDegree;
    double SL = 0.511;
    if (L1 > 16.0)
    {
        const double xDen = 1.0 + 0.01765 * L1;
        SL = xDen == 0.0 ? -999.0 : 0.040975 * L1 / xDen;
    }
    const double SC = 0.0638 * C1 / (1.0 + 0.0131 * C1) + 0.638;
    const double C4 = Square(Square(C1));
    // F goes from 0 for a neutral colour towards 1 for a strong one, so the hue weight moves from
    // SC alone to SC times T.
    const double F = std::sqrt(C4 / (C4 + 1900.0));
    // h1 is in radians: the limits are 164 and 345 degrees.
    const double T = h1 >= 2.86233997 && h1 <= 6.02138592 ? 0.56 + std::fabs(0.2 * std::cos(h1 + 168.0 * clDegree))
                                                           : 0.36 + std::fabs(0.4 * std::cos(h1 + 35.0 * clDegree));
    return {SL, SC, SC * (F * T + 1.0 - F)};
}
} // namespace

double DeltaECMC(const KvLab& rxStandard, const KvLab& rxSample, double axL, double axC)
{
    // The weights come from the standard alone, so exchanging standard and sample can change the
    // result.
    const CmcWeights xW = CmcOf(rxStandard);
    if (xW.xSL == -999.0)
        return -999.0;
    // For a standard with L 50, SL is 2.04875 / 1.8825 = 1.088; with axL 2, a lightness difference
    // of 1 counts as 0.459.
    const double xDenL = axL * xW.xSL, xDenC = axC * xW.xSC;
    if (xDenL == 0.0 || xDenC == 0.0 || xW.xSH == 0.0)
        return 999.0;
    const double dL = rxSample.L - rxStandard.L, dC = Chroma(rxSample) - Chroma(rxStandard);
    const double dH = HueTerm(rxStandard, rxSample);
    return std::sqrt(Square(dL / xDenL) + Square(dC / xDenC) + Square(dH / xW.xSH));
}

void DeltaECMCParts(const KvLab& rxStandard, const KvLab& rxSample, double axL, double axC, double& rxDL,
                    double& rxDC, double& rxDH)
{
    const CmcWeights xW = CmcOf(rxStandard);
    // Signed, unlike the hue term in DeltaECMC, so the caller can see the direction. A zero weight
    // sets its own part to 999 and leaves the other two usable.
    const double dH = DeltaH(rxStandard, rxSample);
    rxDL = Part(rxSample.L - rxStandard.L, axL * xW.xSL);
    rxDC = Part(Chroma(rxSample) - Chroma(rxStandard), axC * xW.xSC);
    rxDH = Part(dH, xW.xSH);
}

double DeltaE94(const KvLab& rxStandard, const KvLab& rxSample, double axKL, double axKC, double axKH,
                bool abGeometricMean)
{
    const double kL = AtLeast(axKL), kC = AtLeast(axKC), kH = AtLeast(axKH);
    const double C1 = Chroma(rxStandard), C2 = Chroma(rxSample);
    // The geometric mean treats both colours alike; otherwise the standard's chroma sets the
    // weights. A chroma of 40 gives 2.8 for chroma and 1.6 for hue.
    const double C = abGeometricMean ? std::sqrt(C1 * C2) : C1;
    const double dL = rxSample.L - rxStandard.L, dC = C2 - C1, dH = HueTerm(rxStandard, rxSample);
    return std::sqrt(Square(dL / kL) + Square(dC / (kC * (1.0 + 0.045 * C))) + Square(dH / (kH * (1.0 + 0.015 * C))));
}

double DeltaEParametric(const KvLab& rxStandard, const KvLab& rxSample, double axKL, double axKC, double axKH,
                        double axSL, double axSC0, double axSH0, double axSCk, double axSHk)
{
    const double kL = AtLeast(axKL), kC = AtLeast(axKC);
    const double C1 = Chroma(rxStandard);
    const double dL = rxSample.L - rxStandard.L, dC = Chroma(rxSample) - C1, dH = HueTerm(rxStandard, rxSample);
    // The weights are straight lines in the standard's chroma. With axSL, axSC0 and axSH0 at 1,
    // axSCk 0.045 and axSHk 0.015 this is DeltaE94 without the mean, for factors from 0.001 up.
    const double xDenL = kL * axSL, xDenC = kC * (axSC0 + C1 * axSCk), xDenH = axKH * (axSH0 + C1 * axSHk);
    // A weight of 0 (kH is not raised to 0.001) gives 999, not infinity.
    if (xDenL == 0.0 || xDenC == 0.0 || xDenH == 0.0)
        return 999.0;
    return std::sqrt(Square(dL / xDenL) + Square(dC / xDenC) + Square(dH / xDenH));
}

double DeltaE2000(const KvLab& rxStandard, const KvLab& rxSample, double axKL, double axKC, double axKH)
{
    // The sample goes first here, the reverse of this function's own order; DeltaEFMC2 does the
    // same.
    return ColourFormulas::CIEDE2000(ToLabValue(rxSample), ToLabValue(rxStandard), axKL, axKC, axKH);
}

KvFmcResult DeltaEFMC2(const KvXYZ& rxStandard, const KvXYZ& rxSample)
{
    const ColourFormulas::FmcParts xParts = ColourFormulas::FMCIIParts(
        {rxSample.X, rxSample.Y, rxSample.Z}, {rxStandard.X, rxStandard.Y, rxStandard.Z});
    return {xParts.dE, xParts.dL, xParts.dC, xParts.dCrg, xParts.dCyb};
}

double DeltaEFMC2Spectra(const float* apStandard, const float* apSample, int anIndex)
{
    KvXYZ xStandard, xSample;
    // FMC-2 starts from XYZ, so no Lab step is made. Both spectra must use the same index.
    if (!SpectrumToXYZf(apStandard, anIndex, xStandard.X, xStandard.Y, xStandard.Z)
        || !SpectrumToXYZf(apSample, anIndex, xSample.X, xSample.Y, xSample.Z))
        return -1.0;
    return DeltaEFMC2(xStandard, xSample).dE;
}

double DeltaH(const KvLab& rxStandard, const KvLab& rxSample)
{
    const double dH = HueTerm(rxStandard, rxSample);
    // HueTerm has no sign, so the direction is taken from HueGap: from hue 350 to 10 is positive.
    return HueGap(rxStandard, rxSample) < 0.0 ? -dH : dH;
}

double ColourStrength(const float* apStandard, const float* apSample)
{
    double axP[3], axQ[3];
    SpectrumToXYZ(apStandard, clD65Ten, axP[0], axP[1], axP[2]);
    SpectrumToXYZ(apSample, clD65Ten, axQ[0], axQ[1], axQ[2]);
    // Picks the standard's smallest component, where it absorbs most; on a tie the earlier one
    // stays. The sample is read at the same component, not at its own smallest.
    int nPick = 0;
    if (axP[1] < axP[nPick])
        nPick = 1;
    if (axP[2] < axP[nPick])
        nPick = 2;
    const auto KS = [](double axComponent) {
        // The Kubelka-Munk K/S of a percentage. The floor of 0.0001 prevents a division by 0 for
        // black.
        const double R = std::max(axComponent / 100.0, 0.0001);
        return Square(1.0 - R) / (2.0 * R);
    };
    const double xKSp = KS(axP[nPick]), xKSq = KS(axQ[nPick]);
    // A standard without absorption (a perfect white) has K/S 0: equal is 100, else the cap.
    if (xKSp == 0.0)
        return xKSq == 0.0 ? 100.0 : 1000.0;
    // A standard at 20 has K/S 1.6 and a sample at 10 has 4.05, so the strength is 253; the cap is
    // 1000.
    return std::min(100.0 * xKSq / xKSp, 1000.0);
}

double Density(double axReflectance)
{
    // Takes percent: 10 gives 1, and the floor of 0.1 limits the density to 3. Above 100 the
    // result is negative.
    return -std::log10(std::max(axReflectance, 0.1) / 100.0);
}

double BlueWeightedSum(const float* apSpectrum)
{
    // Applies to the first 13 points of the spectrum. The weights add up to 99.999, so a flat
    // spectrum of 80 gives just under 80.
    static constexpr double axWeights[13] = {0.225,  1.49,   3.923,  7.451, 12.333, 17.591, 21.028,
                                             18.665, 11.402, 4.569, 1.264, 0.062,  -0.004};
    double xSum = 0.0;
    for (int i = 0; i < 13; ++i)
        xSum += apSpectrum[i] * axWeights[i];
    return xSum / 100.0;
}

double SpectralRatio(const float* apA, const float* apB, const float* apC)
{
    double xA = 0.0, xB = 0.0, xC = 0.0;
    for (int i = 0; i < KV_SPECTRUM_POINTS; ++i)
    {
        xA += apA[i];
        xB += apB[i];
        xC += apC[i];
    }
    // An all-black first spectrum has no ratio.
    if (xA == 0.0)
        return 0.0;
    // xC / 31.0 is the mean of the third spectrum as long as KV_SPECTRUM_POINTS is 31. Sums of
    // 2480, 1860 and 155 give 75 - 5 = 70.
    return 100.0 * xB / xA - xC / 31.0;
}

double HueSegmentScore(const float* apSpectrum, int anVariant)
{
    // Checked first, as the variant indexes both tables below.
    if (anVariant < 0 || anVariant > 3)
        return 0.0;
    double X = 0.0, Y = 0.0, Z = 0.0, x = 0.0, y = 0.0;
    SpectrumToXYZ(apSpectrum, clD65Ten, X, Y, Z);
    Chromaticity(X, Y, Z, x, y);
    // Hue and distance are measured from this fixed point; offsets of 0.03 and 0.04 give d 0.5.
    const double dx = x - 0.3138, dy = y - 0.331;
    const double d = 10.0 * std::sqrt(dx * dx + dy * dy);
    double xHue = 0.0;
    if (dx != 0.0 || dy != 0.0)
    {
        // atan covers half a circle, so the sign of dx decides the rest: dx -0.1 with dy 0.1 gives
        // -45, then 135.
        xHue = dx == 0.0 ? (dy > 0.0 ? 90.0 : -90.0) : std::atan(dy / dx) / clDegree;
        if (dx <= 0.0)
            xHue += 180.0;
        else if (dy <= 0.0)
            xHue += 360.0;
    }
    const HueRow* pRow = &clHueRows[anVariant][0];
    // Going down from the last row, the first start not above the hue is the right segment. The
    // tables begin at 0, so row 0 catches what the others leave.
    for (int i = 8; i >= 0; --i)
        if (clHueRows[anVariant][i].xStart <= xHue)
        {
            pRow = &clHueRows[anVariant][i];
            break;
        }
    double P = pRow->xBase;
    if (xHue != pRow->xStart)
    {
        // In variant 0 a hue of 100 uses the row starting at 60: u is 0.4 and P becomes about
        // 3.83.
        const double u = (xHue - pRow->xStart) * 0.01;
        P += pRow->xC1 * u + pRow->xC2 * u * u + pRow->xC3 * u * u * u;
    }
    // The max keeps sqrt from a negative Y. At the fixed point itself d is 0, so Y 81 gives 9
    // times -10 plus the variant's offset.
    return std::sqrt(std::max(Y, 0.0)) * (d * P - 10.0) + clHueOffsets[anVariant];
}
} // namespace KvColour
