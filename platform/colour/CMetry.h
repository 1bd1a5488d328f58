#pragma once
// The colorimetry service: the current measuring condition, the paper white
// and spectral densities.

#include "platform/colour/MeasuringCondition.h"
#include "platform/colour/ReflectanceSpectrum.h"

class CMetry
{
public:
    static CMetry& Instance();

    const MeasuringCondition& GetMeasuringConditions() const { return amCondition; }
    void SetMeasuringConditions(const MeasuringCondition& rxCondition) { amCondition = rxCondition; }
    const IllumClass& GetIllum() const { return amCondition.GetIllum(); }
    const ObserverClass& GetObserver() const { return amCondition.GetObserver(); }
    // Illuminant and observer of the current condition; the physical
    // conditions and the density standard stay.
    void SetCMetry(const IllumClass& rxIllum, const ObserverClass& rxObserver)
    {
        amCondition.SetIllum(rxIllum);
        amCondition.SetObserver(rxObserver);
    }

    // The paper white; a spectrum without values clears it.
    void EnterWhite(const ReflectanceSpectrum& rxPaper) { amPaper = rxPaper; }
    bool IsPaperSpectrumDefined() const { return amPaper.IsValid(); }
    const ReflectanceSpectrum& GetPaperSpectrum() const { return amPaper; }

    // The wavelength (380 to 730 nm) of the highest spectral density, which
    // goes to rxDensity; with axSubstrate relative to the paper white when
    // one is defined. A spectrum without values gives no density (NaN) at 380 nm.
    short GetMaxDensity(const ReflectanceSpectrum& rxSpectrum, float& rxDensity, bool axSubstrate) const;
    // The spectrum's values, with axSubstrate divided by the paper white's
    // (which counts as 0.001 at least) when one is defined.
    void GetReflectances(const ReflectanceSpectrum& rxSpectrum, bool axSubstrate, double* pxReflectances) const;

    // Scales the sample's K/S so that its colour strength equals the
    // standard's (tristimulus method, opaque, ideal white substrate).
    static void ToEqualStrength(ReflectanceSpectrum& rxSample, const ReflectanceSpectrum& rxStandard);

private:
    CMetry() = default;

    MeasuringCondition amCondition;
    ReflectanceSpectrum amPaper;
};
