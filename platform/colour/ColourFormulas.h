#pragma once
// Colour formulas on plain numbers in double precision. The vector classes
// and DeltaE call these; tests and benchmarks may call them directly.
// Differences take the sample first and the standard (reference) second.

struct XyzValue
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

struct LabValue
{
    double L = 0.0;
    double a = 0.0;
    double b = 0.0;
};

// Lightness, chroma and hue angle in degrees (0 up to 360).
struct LchValue
{
    double L = 0.0;
    double C = 0.0;
    double h = 0.0;
};

namespace ColourFormulas
{
// CIELAB from tristimulus values relative to a white (CIE 15).
LabValue XYZToLab(const XyzValue& rxXYZ, const XyzValue& rxWhite);
XyzValue LabToXYZ(const LabValue& rxLab, const XyzValue& rxWhite);

// The angle of (a, b) in degrees, 0 up to 360; 0 for a = b = 0.
double HueAngle(double axA, double axB);
LchValue LabToLCh(const LabValue& rxLab);
// The signed hue difference 2 sqrt(C1 C2) sin(dh / 2), dh = sample hue
// minus standard hue brought into -180 .. 180.
double HueDifference(const LchValue& rxSample, const LchValue& rxStandard);

// DIN 6176 (DIN99): L99, C99, h99 and the Cartesian a99, b99.
LchValue LabToDIN99LCh(const LabValue& rxLab);
LabValue DIN99LChToLab99(const LchValue& rxLch99);

double CIE76(const LabValue& rxSample, const LabValue& rxStandard);
double CMC(const LabValue& rxSample, const LabValue& rxStandard, double axL, double axC);
double CIE94(const LabValue& rxSample, const LabValue& rxStandard, double axKL, double axKC, double axKH);
double CIEDE2000(const LabValue& rxSample, const LabValue& rxStandard, double axKL, double axKC, double axKH);
double DIN99(const LabValue& rxSample, const LabValue& rxStandard);
double FMCII(const XyzValue& rxSample, const XyzValue& rxStandard);

// FMC-II with its parts: lightness, chroma and the red-green and
// yellow-blue chroma components.
struct FmcParts
{
    double dE = 0.0;
    double dL = 0.0;
    double dC = 0.0;
    double dCrg = 0.0;
    double dCyb = 0.0;
};
FmcParts FMCIIParts(const XyzValue& rxSample, const XyzValue& rxStandard);
} // namespace ColourFormulas
