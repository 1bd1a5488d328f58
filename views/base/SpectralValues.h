#pragma once
// The values the displays compute from reflectance spectra rather than from
// colour values: dye strength and K/S, densities, metamerism indices and a
// sample brought to the standard's strength. The user settings that steer
// them are read anew at every construction or call.
//
// Values that cannot be computed (no spectrum, a wavelength outside the
// spectrum) are NaN; Text shows them as "-".

#include "platform/base/String.h"
#include "platform/colour/KSSpectrum.h"
#include "platform/colour/MetamerieRechner.h"
#include "platform/colour/ReflectanceSpectrum.h"

#include <optional>

class TPtMesswert;

class SpectralValues
{
public:
    // "DyeStrength"/"Color" 0 or 1, anything else the default 0.
    static KSFarbartType ColourType();
    // "DyeStrength"/"Method" 0 or 1, anything else the default 1.
    static KSMethodeType Method();
    // "DyeStrength"/"Substrate" is 1: the job's paper white is the substrate.
    static bool PaperWhiteIsSubstrate();
    // The substrate of the dye strength: the open job's paper white when
    // the setting asks for it and the paper white holds a spectrum, else
    // an ideal white (1.0).
    static ReflectanceSpectrum Substrate();

    // "Density"/"Substrate" as a number: not 0 relative to the substrate,
    // 1 also divided by the paper white in maximum-density mode.
    static unsigned short DensitySubstrate();
    // A stored filter code 0 to 5; any other is 5 (automatic).
    static short DensityFilterCode(short axStored);

    // A copy of the sample whose spectrum is brought to the standard's
    // colour strength; none when the standard has no spectrum.
    static std::optional<TPtMesswert> AtEqualStrength(const TPtMesswert& rxSample, const TPtMesswert& rxStandard);

    // GString (value, decimals), "-" for a value that is not a number.
    static String Text(double axValue, int axDecimals);
    // The dye strength ratio as "100.0 %" and its deviation as "0.0 %".
    static String StrengthText(double axRatio);
    static String DeviationText(double axRatio);
};

// Dye strength and K/S against a standard, with the settings read at
// construction. Invalid when the standard holds no spectrum.
class DyeStrengthValues
{
public:
    explicit DyeStrengthValues(const TPtMesswert& rxStandard);

    bool IsValid() const { return bool(pmCalculator); }
    KSMethodeType GetMethod() const { return amMethod; }
    float StandardKS() const;
    // The sample's dye strength as a ratio to the standard's (1.0 equal).
    float DS(const TPtMesswert& rxSample) const;
    float SampleKS(const TPtMesswert& rxSample) const;
    // The wavelength (nm) the K/S is taken at with method 0.
    int KSWavelength() const;

private:
    ReflectanceSpectrum amSubstrate;
    KSFarbartType amColour;
    KSMethodeType amMethod;
    std::optional<KSSpectrum> pmStandard;
    std::optional<FarbstaerkeRechner> pmCalculator;
};

// Densities of the standard and the samples under a series' filter code,
// with the substrate setting read at construction. Filter 5 is resolved to
// the standard's automatic filter. The standard's spectrum is used as it is;
// without one every density is NaN.
class DensityValues
{
public:
    DensityValues(const TPtMesswert& rxStandard, short axFilterCode);

    // 0 to 3 the density filters, 4 the maximum density.
    int GetFilter() const { return amFilter; }
    // Filter 4: the wavelength (nm) of the standard's maximum density.
    short GetWavelength() const { return amWavelength; }
    double StandardDensity() const { return amStandardDensity; }
    double SampleDensity(const TPtMesswert& rxSample) const;
    double Difference(const TPtMesswert& rxSample) const;

    // The head letter of filter 0 to 3: "b", "c", "m", "y".
    static const char* FilterLetter(int axFilter);

private:
    bool amSubstrate;
    bool amPaperCorrection;
    int amFilter = 0;
    short amWavelength = 0;
    double amStandardDensity;
};

// The two metamerism indices of samples against a standard: under the
// current illuminant against the first and the second test illuminant of
// THSetting, with the current observer.
class MetamerismValues
{
public:
    explicit MetamerismValues(const TPtMesswert& rxStandard);

    // axIndex 0 or 1.
    float Index(int axIndex, const TPtMesswert& rxSample) const;

private:
    MetamerieRechner amFirst;
    MetamerieRechner amSecond;
};
