/*
 * Sorts CIELAB colours into named families and converts them to screen colours. The family path
 * goes from lightness, chroma and hue to an enumerator that also indexes the text segment. The
 * screen path goes through XYZ, white adaptation, linear sRGB and encoding, and ToColor rounds its
 * result to bytes. The functions keep no state, but naming a spectrum depends on the current
 * measuring condition.
 */
#include "platform/colour/ColorConverter.h"

#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/util/TextSegment.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double clGreyChroma = 5.0;
constexpr double clDarkLightness = 50.0;
// Leaves out FN_Light and FN_Dark, which sit between FN_7 and FN_10 in the enumeration, so a
// sector number can't simply be cast to the type.
constexpr FarbNummerType clRing[] = {FN_0, FN_1, FN_2, FN_3, FN_4, FN_5, FN_6, FN_7, FN_10, FN_11, FN_12};
constexpr int clSectors = sizeof clRing / sizeof clRing[0];

// The white of sRGB (D65, 2 degrees), Y = 100.
constexpr XyzValue clSRGBWhite = {95.047, 100.0, 108.883};

struct Matrix
{
    double m[3][3];
};

XyzValue Multiply(const Matrix& rxMatrix, const XyzValue& rxV)
{
    return {rxMatrix.m[0][0] * rxV.X + rxMatrix.m[0][1] * rxV.Y + rxMatrix.m[0][2] * rxV.Z,
            rxMatrix.m[1][0] * rxV.X + rxMatrix.m[1][1] * rxV.Y + rxMatrix.m[1][2] * rxV.Z,
            rxMatrix.m[2][0] * rxV.X + rxMatrix.m[2][1] * rxV.Y + rxMatrix.m[2][2] * rxV.Z};
}

// Bradford cone response and its inverse.
constexpr Matrix clBradford = {{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
// Must stay the inverse of clBradford; changing one matrix alone would tint even colours that need
// no adaptation.
constexpr Matrix clBradfordInverse = {
    {{0.9869929, -0.1470543, 0.1599627}, {0.4323053, 0.5183603, 0.0492912}, {-0.0085287, 0.0400428, 0.9684867}}};
// XYZ (Y = 1) to linear sRGB, IEC 61966-2-1.
constexpr Matrix clXYZToSRGB = {
    {{3.2406, -1.5372, -0.4986}, {-0.9689, 1.8758, 0.0415}, {0.0557, -0.2040, 1.0570}}};

// Scales each cone response by target white over source white, so rxWhite itself lands on
// clSRGBWhite. Both whites must use the same scale, here Y = 100.
XyzValue AdaptToD65(const XyzValue& rxXYZ, const XyzValue& rxWhite)
{
    const XyzValue alSource = Multiply(clBradford, rxWhite);
    const XyzValue alTarget = Multiply(clBradford, clSRGBWhite);
    XyzValue alCone = Multiply(clBradford, rxXYZ);
    alCone = {alCone.X * alTarget.X / alSource.X, alCone.Y * alTarget.Y / alSource.Y,
              alCone.Z * alTarget.Z / alSource.Z};
    return Multiply(clBradfordInverse, alCone);
}

double Encode(double axLinear)
{
    // Negative values from colours outside sRGB take the linear branch, so pow never sees a
    // negative base; the clamp then makes them 0.
    const double alValue = axLinear <= 0.0031308 ? 12.92 * axLinear : 1.055 * std::pow(axLinear, 1.0 / 2.4) - 0.055;
    return std::clamp(alValue, 0.0, 1.0);
}
} // namespace

FarbNummerType ColorConverter::FarbNummer(const LABVector& rxLab)
{
    const LchValue alLch = ColourFormulas::LabToLCh(rxLab.GetValue());
    // Greys are split off first because hue means little at low chroma.
    if (alLch.C < clGreyChroma)
        return alLch.L < clDarkLightness ? FN_Dark : FN_Light;
    // A sector is about 32.7 degrees wide: h = 100 gives sector 3, FN_3, and h = 350 gives sector
    // 10, FN_12. The minimum keeps h = 360 inside the ring.
    const int alSector = std::min(int(alLch.h / (360.0 / clSectors)), clSectors - 1);
    return clRing[alSector];
}

void ColorConverter::ToSRGB(const LABVector& rxLab, double& rxRed, double& rxGreen, double& rxBlue)
{
    const XyzValue& rlWhite = rxLab.GetMeasuringCondition().GetWhite();
    XyzValue alXYZ = AdaptToD65(ColourFormulas::LabToXYZ(rxLab.GetValue(), rlWhite), rlWhite);
    // The sRGB matrix expects white at Y = 1.
    alXYZ = {alXYZ.X / 100.0, alXYZ.Y / 100.0, alXYZ.Z / 100.0};
    const XyzValue alLinear = Multiply(clXYZToSRGB, alXYZ);
    rxRed = Encode(alLinear.X);
    rxGreen = Encode(alLinear.Y);
    rxBlue = Encode(alLinear.Z);
}

Color ColorConverter::ToColor(const LABVector& rxLab)
{
    double r = 0.0, g = 0.0, b = 0.0;
    ToSRGB(rxLab, r, g, b);
    // Encode has limited the channels to 0 to 1, so the result fits a byte; 0.5 becomes 128.
    const auto alChannel = [](double axValue) { return uint8_t(std::lround(axValue * 255.0)); };
    return Color::FromRgb8(alChannel(r), alChannel(g), alChannel(b));
}

String ColorConverter::Farbzuordnung(const LABVector& rxLab)
{
    // The enumerator's value is the text's index, so renumbering FarbNummerType would shift the
    // names.
    return TextSegment(String("FarbTexte"))[int(FarbNummer(rxLab))];
}

String ColorConverter::Farbzuordnung(const ReflectanceSpectrum& rxSpectrum)
{
    return Farbzuordnung(LABVector(XYZVector(rxSpectrum)));
}
