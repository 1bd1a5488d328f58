#pragma once
// Kubelka-Munk K/S of a colorant over a substrate, and the dye strength of
// samples against a standard. A spectrum without values gives NaN.

#include "platform/colour/ColourFormulas.h"
#include "platform/colour/ReflectanceSpectrum.h"

// The kind of colorant: opaque (K/S = (1 - R)^2 / 2R less the substrate's)
// or transparent over the substrate (K/S = ln(Rsubstrate / R) / 2). Any other
// value counts as opaque.
enum KSFarbartType { KS_Deckend = 0, KS_Lasierend = 1 };

// K/S at the wavelength of highest absorption, or of the tristimulus value
// (the smallest of X, Y, Z under D65, 10 degrees). Any other value counts as
// the tristimulus method.
enum KSMethodeType { KS_MaxAbsorption = 0, KS_Tristimulus = 1 };

class KSSpectrum
{
public:
    // A substrate without values counts as an ideal white (1.0).
    KSSpectrum(const ReflectanceSpectrum& rxSpectrum, const ReflectanceSpectrum& rxSubstrate, KSFarbartType axType);

    bool IsValid() const { return amSpectrum.IsValid(); }
    // The colorant's K/S in band 0 to 35.
    double operator[](int axIndex) const;
    float KS(KSMethodeType axMethod) const;

    // The band of the highest K/S.
    int GetMaxAbsorptionBand() const;
    // The smallest of the tristimulus values, 0 X, 1 Y, 2 Z.
    int GetSmallestComponent() const;
    // The K/S of tristimulus value 0 to 2 (as a reflectance of value / 100).
    double TristimulusKS(int axComponent) const;

    // The reflectance whose colorant K/S is axFactor times this one, over
    // the same substrate; physical conditions as the spectrum's.
    ReflectanceSpectrum ToReflectance(double axFactor) const;

    const ReflectanceSpectrum& GetSubstrate() const { return amSubstrate; }
    KSFarbartType GetType() const { return amType; }

private:
    double ColorantKS(double axReflectance, double axSubstrate) const;

    ReflectanceSpectrum amSpectrum;
    ReflectanceSpectrum amSubstrate;
    KSFarbartType amType;
    double amKS[SpectralBands::Count] = {};
    XyzValue amXYZ;
    XyzValue amSubstrateXYZ;
};

// Dye strength of samples relative to a standard as a fraction (1.0 equal
// strength), at most 10.
class FarbstaerkeRechner
{
public:
    FarbstaerkeRechner(const KSSpectrum& rxStandard, KSMethodeType axMethod);

    float DS(const ReflectanceSpectrum& rxSample) const;
    // The wavelength (nm) of the standard's highest absorption.
    int GetMaxWellenlaenge() const;

private:
    KSSpectrum amStandard;
    KSMethodeType amMethod;
};
