/*
 * Reads the settings for dye strength and density and computes from spectra what the displays
 * show. SpectralValues holds the setting readers and the text formatting; the other three classes
 * are each built for one standard and then asked sample by sample. What depends on the standard or
 * the settings is fixed in their constructors, so a changed setting takes effect only with a new
 * object. A missing sample spectrum gives NaN in the strength and density values and passes
 * through the arithmetic up to the text functions.
 */
#include "views/base/SpectralValues.h"

#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "model/ApplicationModel.h"
#include "model/TintWardenModel.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/DensityVector.h"
#include "platform/colour/SpectralBands.h"
#include "platform/colour/THSetting.h"
#include "platform/gui/GString.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/util/UserConfig.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double clNaN = std::numeric_limits<double>::quiet_NaN();

// A two-valued setting: 0 or 1, anything else the default.
long BinarySetting(const char* pxGroup, const char* pxKey, long axDefault)
{
    const long alValue = UserConfig::Instance()->ReadKey(pxGroup, pxKey, String(axDefault)).ToLong();
    return alValue == 0 || alValue == 1 ? alValue : axDefault;
}
} // namespace

KSFarbartType SpectralValues::ColourType()
{
    return KSFarbartType(BinarySetting("DyeStrength", "Color", 0));
}

KSMethodeType SpectralValues::Method()
{
    return KSMethodeType(BinarySetting("DyeStrength", "Method", 1));
}

bool SpectralValues::PaperWhiteIsSubstrate()
{
    return BinarySetting("DyeStrength", "Substrate", 0) == 1;
}

// The setting, an open job and a spectrum in its paper white must all be there; if one is missing,
// control falls through to the ideal white.
ReflectanceSpectrum SpectralValues::Substrate()
{
    if (PaperWhiteIsSubstrate())
        if (const boost::shared_ptr<Auftrag> plJob = ApplicationModel::Get().GetCurrentJob())
            if (plJob->GetPaperWhite().IsSpectrum())
                return plJob->GetPaperWhite().GetSpectrum();
    return ReflectanceSpectrum(1.0);
}

unsigned short SpectralValues::DensitySubstrate()
{
    return (unsigned short)UserConfig::Instance()->ReadKey("Density", "Substrate", "0").ToULong();
}

short SpectralValues::DensityFilterCode(short axStored)
{
    return axStored >= DensityVector::Visual && axStored <= DensityVector::Automatic ? axStored
                                                                                     : Serie::AutomaticDensityFilter;
}

std::optional<TPtMesswert> SpectralValues::AtEqualStrength(const TPtMesswert& rxSample, const TPtMesswert& rxStandard)
{
    if (!rxStandard.IsSpectrum())
        return std::nullopt;
    // ToEqualStrength changes the spectrum it is given, so it works on a local one and the
    // caller's sample stays as it is.
    ReflectanceSpectrum alSpectrum = rxSample.GetSpectrum();
    CMetry::ToEqualStrength(alSpectrum, rxStandard.GetSpectrum());
    TPtMesswert alCopy(rxSample);
    alCopy.SetSpectrum(alSpectrum, 0);
    return alCopy;
}

String SpectralValues::Text(double axValue, int axDecimals)
{
    // Infinity is shown as "-" too, not only NaN.
    return std::isfinite(axValue) ? String(GString(axValue, axDecimals)) : String("-");
}

String SpectralValues::StrengthText(double axRatio)
{
    return std::isfinite(axRatio) ? String(GString(axRatio * 100.0, 1)) + String(" %") : String("-");
}

String SpectralValues::DeviationText(double axRatio)
{
    // A ratio of 1.05 is shown as a deviation of 5 percent, one of 0.9 as minus 10 percent.
    return std::isfinite(axRatio) ? String(GString((axRatio - 1.0) * 100.0, 1, 0, 1)) + String(" %") : String("-");
}

DyeStrengthValues::DyeStrengthValues(const TPtMesswert& rxStandard)
    : amSubstrate(SpectralValues::Substrate())
    , amColour(SpectralValues::ColourType())
    , amMethod(SpectralValues::Method())
{
    // Both optionals then stay empty; the other methods test them and answer NaN, or 0 for the
    // wavelength.
    if (!rxStandard.IsSpectrum())
        return;
    pmStandard.emplace(rxStandard.GetSpectrum(), amSubstrate, amColour);
    pmCalculator.emplace(*pmStandard, amMethod);
}

float DyeStrengthValues::StandardKS() const
{
    return pmStandard ? pmStandard->KS(amMethod) : float(clNaN);
}

float DyeStrengthValues::DS(const TPtMesswert& rxSample) const
{
    return pmCalculator && rxSample.IsSpectrum() ? pmCalculator->DS(rxSample.GetSpectrum()) : float(clNaN);
}

float DyeStrengthValues::SampleKS(const TPtMesswert& rxSample) const
{
    if (!pmStandard || !rxSample.IsSpectrum())
        return float(clNaN);
    // Uses the substrate, colour type and method kept from construction, so the result can be
    // compared with StandardKS even if the settings have changed since.
    return KSSpectrum(rxSample.GetSpectrum(), amSubstrate, amColour).KS(amMethod);
}

int DyeStrengthValues::KSWavelength() const
{
    return pmCalculator ? pmCalculator->GetMaxWellenlaenge() : 0;
}

// The setting steers two flags: 0 sets neither, 1 sets both, and any other value, such as 2,
// measures relative to the substrate without the paper correction.
DensityValues::DensityValues(const TPtMesswert& rxStandard, short axFilterCode)
    : amSubstrate(SpectralValues::DensitySubstrate() != 0)
    , amPaperCorrection(SpectralValues::DensitySubstrate() == 1)
    , amStandardDensity(clNaN)
{
    const DensityVector alStandard(rxStandard.GetSpectrum(), amSubstrate);
    const short alCode = SpectralValues::DensityFilterCode(axFilterCode);
    // Automatic is resolved once, on the standard, so that all samples are measured through the
    // same filter and their differences stay comparable.
    amFilter = alCode == DensityVector::Automatic ? alStandard.AutoFilter() : alCode;
    if (amFilter != DensityVector::MaxDensity)
    {
        amStandardDensity = alStandard[amFilter];
        return;
    }
    float alDensity = 0.0f;
    // The call returns the wavelength of the maximum and fills in the density there. SampleDensity
    // reads the samples at this wavelength, not at their own maximum.
    amWavelength = CMetry::Instance().GetMaxDensity(rxStandard.GetSpectrum(), alDensity, amSubstrate);
    amStandardDensity = alDensity;
}

double DensityValues::SampleDensity(const TPtMesswert& rxSample) const
{
    if (!rxSample.IsSpectrum())
        return clNaN;
    if (amFilter != DensityVector::MaxDensity)
        return DensityVector(rxSample.GetSpectrum(), amSubstrate)[amFilter];
    // Turns the wavelength into a band index by integer division. If the step were 10 and the
    // first wavelength 400, 550 would give 55 - 40 = 15. The range test below keeps a wavelength
    // outside the spectrum from reading past the array.
    const int alIndex = amWavelength / SpectralBands::Step - SpectralBands::FirstWavelength / SpectralBands::Step;
    if (alIndex < 0 || alIndex >= SpectralBands::Count)
        return clNaN;
    // A reflectance or paper value of 0 or below counts as the lowest
    // reflectance, as in the judgement.
    double alR[SpectralBands::Count];
    CMetry::Instance().GetReflectances(rxSample.GetSpectrum(), amPaperCorrection, alR);
    return DensityVector::Density(alR[alIndex]);
}

double DensityValues::Difference(const TPtMesswert& rxSample) const
{
    // Positive when the sample is denser than the standard; NaN on either side makes the
    // difference NaN.
    return SampleDensity(rxSample) - amStandardDensity;
}

const char* DensityValues::FilterLetter(int axFilter)
{
    static const char* const clLetters[] = {"b", "c", "m", "y"};
    // Filter 4, the maximum density, has no letter and gives an empty text, as does any other
    // number outside the table.
    return axFilter >= 0 && axFilter < 4 ? clLetters[axFilter] : "";
}

// The two calculators differ only in their test illuminant. Illuminants and observer are read
// here, so the object has to be built again after they change.
MetamerismValues::MetamerismValues(const TPtMesswert& rxStandard)
    : amFirst(rxStandard.GetSpectrum(), CMetry::Instance().GetIllum(), THSetting::Instance().GetIllumClass1(),
              CMetry::Instance().GetObserver())
    , amSecond(rxStandard.GetSpectrum(), CMetry::Instance().GetIllum(), THSetting::Instance().GetIllumClass2(),
               CMetry::Instance().GetObserver())
{
}

float MetamerismValues::Index(int axIndex, const TPtMesswert& rxSample) const
{
    // Any index other than 0 takes the second test illuminant.
    return (axIndex == 0 ? amFirst : amSecond).RechneMetamerie(rxSample.GetSpectrum());
}
