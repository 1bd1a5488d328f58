/*
 * Turns the standard and the samples of a series into the texts of table rows, for the screen or
 * an export. The constructor reads the standard's Lab and XYZ once and builds the calculator the
 * value type needs, if there is one; Reference and Sample then choose their columns by value type
 * and use. For the colour value types a sample's texts are its own values, the differences from
 * the standard and last the colour difference, so a change of order here has to be matched in the
 * column heads.
 */
#include "views/table/TableRowValues.h"

#include "domain/Serie.h"
#include "platform/colour/LABVector.h"
#include "platform/colour/LCHqvVector.h"
#include "platform/gui/GString.h"
#include "platform/instrument/TPtMesswert.h"
#include "views/base/DisplayValueType.h"
#include "views/base/SpectralValues.h"
#include "views/base/ToleranceLabels.h"

#include <cmath>
#include <optional>

namespace
{
String Number(double axValue)
{
    return SpectralValues::Text(axValue, 2);
}

// The component list lets a caller leave out lightness: {1, 2} takes only C and h from an LCh
// vector whose L already stands in the Lab columns.
void Append(std::vector<String>& rxTexts, const ColorVector& rxVector, std::initializer_list<int> axComponents)
{
    for (int c : axComponents)
        rxTexts.push_back(Number(rxVector[c]));
}

LABqvVector ToLABqv(const LABVector& rxLab)
{
    return LABqvVector(LCHqvVector(rxLab));
}
} // namespace

// At most one of the three calculators is filled, the one for the value type, so it may be
// dereferenced only in the case for that type.
struct TableRowValues::Impl
{
    LABVector amLab;
    XYZVector amXYZ;
    std::optional<DyeStrengthValues> pmStrength;
    std::optional<DensityValues> pmDensity;
    std::optional<MetamerismValues> pmMetamerism;
};

TableRowValues::TableRowValues(const Serie& rxSerie, int axValueType, Use axUse)
    : amSerie(rxSerie), amValueType(axValueType), amUse(axUse), amStandardSpectrum(rxSerie.IsSpectrum()),
      pmImpl(std::make_unique<Impl>())
{
    pmImpl->amLab = rxSerie.GetLab();
    pmImpl->amXYZ = rxSerie.GetXYZ();
    switch (amValueType)
    {
    case VT_DYE_STRENGTH: pmImpl->pmStrength.emplace(rxSerie); break;
    case VT_DENSITY: pmImpl->pmDensity.emplace(rxSerie, rxSerie.GetDensityFilter()); break;
    case VT_METAMERISM: pmImpl->pmMetamerism.emplace(rxSerie); break;
    default: break;
    }
}

TableRowValues::~TableRowValues() = default;

bool TableRowValues::HasRows(int axValueType)
{
    switch (axValueType)
    {
    case VT_LAB: case VT_LCH: case VT_DYE_STRENGTH: case VT_DENSITY: case VT_METAMERISM: case VT_LABQV: case VT_LCHQV: case VT_EQUAL_STRENGTH: case VT_LABCH: return true;
    default: return false;
    }
}

bool TableRowValues::HasReferenceRow() const
{
    if (amValueType == VT_DYE_STRENGTH)
        return amStandardSpectrum;
    return amValueType != VT_METAMERISM && HasRows(amValueType);
}

// A density table without a spectral standard still has rows on the screen, which Sample fills
// with "-"; for the other uses it has none.
bool TableRowValues::HasSampleValues() const
{
    switch (amValueType)
    {
    case VT_DYE_STRENGTH: case VT_METAMERISM: case VT_EQUAL_STRENGTH: return amStandardSpectrum;
    case VT_DENSITY: return amStandardSpectrum || amUse == eScreen;
    default: return HasRows(amValueType);
    }
}

std::vector<String> TableRowValues::Reference() const
{
    const LABVector& rlLab = pmImpl->amLab;
    std::vector<String> alTexts;
    switch (amValueType)
    {
    case VT_LAB: Append(alTexts, rlLab, {0, 1, 2}); break;
    case VT_LCH: Append(alTexts, LChVector(rlLab), {0, 1, 2}); break;
    case VT_LABQV: Append(alTexts, ToLABqv(rlLab), {0, 1, 2}); break;
    case VT_LCHQV: Append(alTexts, LCHqvVector(rlLab), {0, 1, 2}); break;
    case VT_EQUAL_STRENGTH:
    case VT_LABCH:
        Append(alTexts, rlLab, {0, 1, 2});
        // The export of equal strength writes the Lab fields only.
        if (amValueType == VT_LABCH || amUse == eScreen)
            Append(alTexts, LChVector(rlLab), {1, 2});
        break;
    case VT_DYE_STRENGTH:
        if (amStandardSpectrum)
        {
            const String alFull = GString(100.0, 1);
            alTexts.push_back(amUse == eExport ? alFull + "%" : alFull + " %");
            // The empty text holds the deviation column, so that K/S stays the third value as in
            // the sample rows.
            alTexts.push_back(String());
            alTexts.push_back(Number(pmImpl->pmStrength->StandardKS()));
        }
        break;
    case VT_DENSITY:
        if (amStandardSpectrum)
            alTexts.push_back(Number(pmImpl->pmDensity->StandardDensity()));
        else if (amUse == eScreen)
            alTexts.push_back(String("-"));
        break;
    default: break;
    }
    return alTexts;
}

std::vector<String> TableRowValues::Sample(const TPtMesswert& rxSample) const
{
    std::vector<String> alTexts;
    if (!HasSampleValues())
        return alTexts;
    const LABVector& rlStandard = pmImpl->amLab;
    const CXFTolerance& rlTolerance = amSerie.GetToleranz();
    // The value goes by the series' tolerance, as does the label MyWindowTITEL puts above it; both
    // have to use the same one.
    const auto alDeltaE = [&](const TPtMesswert& rxValue) {
        alTexts.push_back(Number(DeltaEByTolerance(rxValue.GetXYZ(), pmImpl->amXYZ, rlTolerance)));
    };
    switch (amValueType)
    {
    case VT_LAB:
    {
        const LABVector alLab = rxSample.GetLab();
        Append(alTexts, alLab, {0, 1, 2});
        Append(alTexts, alLab - rlStandard, {0, 1, 2});
        alDeltaE(rxSample);
        break;
    }
    case VT_LCH:
    {
        const LABVector alLab = rxSample.GetLab();
        Append(alTexts, LChVector(alLab), {0, 1, 2});
        // Built from the two Lab vectors and not by subtracting the LCh values above: h is an
        // angle, and dH* is not the plain difference of two angles.
        Append(alTexts, dLCHVector(alLab, rlStandard), {0, 1, 2});
        alDeltaE(rxSample);
        break;
    }
    case VT_LABQV:
    {
        const LABqvVector alQv = ToLABqv(rxSample.GetLab());
        Append(alTexts, alQv, {0, 1, 2});
        Append(alTexts, alQv - ToLABqv(rlStandard), {0, 1, 2});
        alDeltaE(rxSample);
        break;
    }
    case VT_LCHQV:
    {
        const LABVector alLab = rxSample.GetLab();
        Append(alTexts, LCHqvVector(alLab), {0, 1, 2});
        Append(alTexts, dLCHqvVector(alLab, rlStandard), {0, 1, 2});
        alDeltaE(rxSample);
        break;
    }
    case VT_EQUAL_STRENGTH:
    case VT_LABCH:
    {
        std::optional<TPtMesswert> alEqual;
        if (amValueType == VT_EQUAL_STRENGTH)
            alEqual = SpectralValues::AtEqualStrength(rxSample, amSerie);
        // All columns, the colour difference included, describe this one measurement, so at equal
        // strength none of them mixes in the sample as measured. The optional owns the converted
        // sample and has to outlive this reference.
        const TPtMesswert& rlValue = alEqual ? *alEqual : rxSample;
        const LABVector alLab = rlValue.GetLab();
        // With C and h the row has 3 + 2 + 3 + 2 + 1 = 11 texts, without them 3 + 3 + 1 = 7.
        const bool alWithLCh = amValueType == VT_LABCH || amUse == eScreen;
        Append(alTexts, alLab, {0, 1, 2});
        if (alWithLCh)
            Append(alTexts, LChVector(alLab), {1, 2});
        Append(alTexts, alLab - rlStandard, {0, 1, 2});
        if (alWithLCh)
            Append(alTexts, dLCHVector(alLab, rlStandard), {1, 2});
        alDeltaE(rlValue);
        break;
    }
    case VT_DYE_STRENGTH:
    {
        // One ratio feeds both the strength and the deviation text, so the two columns belong to
        // the same result.
        const float alRatio = pmImpl->pmStrength->DS(rxSample);
        alTexts.push_back(SpectralValues::StrengthText(alRatio));
        alTexts.push_back(SpectralValues::DeviationText(alRatio));
        alTexts.push_back(Number(pmImpl->pmStrength->SampleKS(rxSample)));
        break;
    }
    case VT_DENSITY:
        // Reached only for the screen, since HasSampleValues has already turned the other uses
        // away.
        if (!amStandardSpectrum)
        {
            alTexts.push_back(String("-"));
            break;
        }
        alTexts.push_back(Number(pmImpl->pmDensity->SampleDensity(rxSample)));
        alTexts.push_back(Number(float(pmImpl->pmDensity->Difference(rxSample))));
        break;
    case VT_METAMERISM:
        for (int k = 0; k < 2; ++k)
        {
            const float alIndex = pmImpl->pmMetamerism->Index(k, rxSample);
            // The export writes six decimals.
            const String alText = amUse == eExport ? String(GString(alIndex, 6, 2)) : String(GString(alIndex, 2));
            // An index that is infinite or not a number becomes "-"; a text is added either way,
            // which keeps the second index in its own column.
            alTexts.push_back(std::isfinite(alIndex) ? alText : String("-"));
        }
        break;
    default: break;
    }
    return alTexts;
}
