#pragma once
// The driver's colorimetry: spectra of 31 reflectances in percent
// (400..700 nm, 10 nm) under 18 illuminant/observer indices, CIELAB, Hunter
// Lab, LCh, colour differences and a few indices. No state.
// Differences take the standard first and the sample second.

constexpr int KV_SPECTRUM_POINTS = 31;
constexpr int KV_ILLUMINANT_COUNT = 18;

// Weights x, y, z per index; each row sums to 1000 times its white-point
// component. Generated source (driver/KivexWeights.cpp), made by
// tools/kivex-weights from resources/Data/CMetryFilters.xml by ASTM E308 /
// E2022.
struct KvWeights
{
    int anRow[3][KV_SPECTRUM_POINTS];
};
extern const KvWeights gKvWeights[KV_ILLUMINANT_COUNT];

struct KvWhite
{
    double Xn, Yn, Zn, Ka, Kb;
};
// The white point and Hunter coefficients of each index (driver/KivexWhites.cpp).
extern const KvWhite gKvWhites[KV_ILLUMINANT_COUNT];

struct KvXYZ
{
    float X = 0.0f, Y = 0.0f, Z = 0.0f;
};
struct KvLab
{
    float L = 0.0f, a = 0.0f, b = 0.0f;
};
struct KvLCh
{
    float L = 0.0f, C = 0.0f, h = 0.0f;
};
struct KvLabLCh
{
    float L = 0.0f, a = 0.0f, b = 0.0f, C = 0.0f, h = 0.0f;
};
// Hunter L, a, b, C, h, chromaticity x, y and X, Y, Z.
struct KvColourRecord
{
    float L = 0.0f, a = 0.0f, b = 0.0f, C = 0.0f, h = 0.0f, x = 0.0f, y = 0.0f, X = 0.0f, Y = 0.0f,
          Z = 0.0f;
};

struct KvFmcResult
{
    double dE = 0.0, dL = 0.0, dC = 0.0, dCrg = 0.0, dCyb = 0.0;
};

namespace KvColour
{
bool IsValidIndex(int anIndex);

// Conversions answer false for an index outside 0..17 and leave their results at 0.
bool SpectrumToXYZ(const float* apSpectrum, int anIndex, double& rxX, double& rxY, double& rxZ);
bool SpectrumToXYZf(const float* apSpectrum, int anIndex, float& rxX, float& rxY, float& rxZ);
bool XYZToLab(double axX, double axY, double axZ, int anIndex, float& rxL, float& rxA, float& rxB);
bool XYZToLabRecord(const KvXYZ& rxXYZ, int anIndex, KvLab& rxLab);
bool LabToXYZ(const KvLab& rxLab, int anIndex, KvXYZ& rxXYZ);
bool XYZToHunterLab(double axX, double axY, double axZ, int anIndex, float& rxL, float& rxA, float& rxB);
bool HunterLabToXYZ(const KvLab& rxLab, int anIndex, KvXYZ& rxXYZ);
// An a of 0 is first replaced by 0.000001 in rxLab.
void LabToLCh(KvLab& rxLab, KvLCh& rxLCh);
void LChToLab(const KvLCh& rxLCh, KvLab& rxLab);
bool SpectrumToLab(const float* apSpectrum, KvLab& rxLab, int anIndex, bool abHunter);
bool SpectrumToLabLCh(const float* apSpectrum, KvLabLCh& rxRecord, int anIndex, bool abHunter);
bool SpectrumToHunterLCh(const float* apSpectrum, KvLabLCh& rxRecord, int anIndex);
bool SpectrumToColourRecord(const float* apSpectrum, int anIndex, KvColourRecord& rxRecord);
void Chromaticity(double axX, double axY, double axZ, double& rxX, double& rxY);

double DeltaEab(const KvLab& rxStandard, const KvLab& rxSample);
// -1 for an invalid index.
double DeltaEabTwoIlluminants(const float* apStandard, const float* apSample, int anIndex1, int anIndex2);
double MetamerismIndex(const float* apStandard, const float* apSample, int anIndex1, int anIndex2);
double DeltaECMC(const KvLab& rxStandard, const KvLab& rxSample, double axL, double axC);
void DeltaECMCParts(const KvLab& rxStandard, const KvLab& rxSample, double axL, double axC, double& rxDL,
                    double& rxDC, double& rxDH);
double DeltaE94(const KvLab& rxStandard, const KvLab& rxSample, double axKL, double axKC, double axKH,
                bool abGeometricMean);
double DeltaEParametric(const KvLab& rxStandard, const KvLab& rxSample, double axKL, double axKC, double axKH,
                        double axSL, double axSC0, double axSH0, double axSCk, double axSHk);
double DeltaE2000(const KvLab& rxStandard, const KvLab& rxSample, double axKL, double axKC, double axKH);
KvFmcResult DeltaEFMC2(const KvXYZ& rxStandard, const KvXYZ& rxSample);
// -1 for an invalid index.
double DeltaEFMC2Spectra(const float* apStandard, const float* apSample, int anIndex);
double DeltaH(const KvLab& rxStandard, const KvLab& rxSample);

double ColourStrength(const float* apStandard, const float* apSample);
double Density(double axReflectance);
double BlueWeightedSum(const float* apSpectrum);
double SpectralRatio(const float* apA, const float* apB, const float* apC);
// 0 for a variant outside 0..3.
double HueSegmentScore(const float* apSpectrum, int anVariant);
} // namespace KvColour
