/*
 * Maps a tolerance mode to its colour-difference formula, computes the difference and supplies the
 * label for it. Both the calculation and the labels go through GetToleranceFormula, so a text
 * names the formula that was used. The label table is indexed directly by the two enums, whose
 * order it must follow.
 */
#include "views/base/ToleranceLabels.h"

#include "platform/colour/DeltaE.h"
#include "platform/cxf/CXFTolerance.h"
#include "platform/gui/GString.h"

// Unknown modes end in the default, as do 0, 1 and 7 to 9, so callers always get a usable formula.
ToleranceFormula GetToleranceFormula(int axModus)
{
    switch (axModus)
    {
    case 2: return ToleranceFormula::Fmcii;
    case 3: return ToleranceFormula::Cmc;
    case 4:
    case 5: return ToleranceFormula::Labqv;
    case 6: return ToleranceFormula::Cie94;
    case 10: return ToleranceFormula::Ciede2000;
    default: return ToleranceFormula::Cielab;
    }
}

float DeltaEByTolerance(const XYZVector& rxFirst, const XYZVector& rxSecond, const CXFTolerance& rxTolerance)
{
    const CXFTolerance& t = rxTolerance;
    // Each enumerator is named and there is no default, which lets a compiler warn when a formula
    // is added to the enum but not here.
    switch (GetToleranceFormula(t.GetToleranceModus()))
    {
    case ToleranceFormula::Fmcii: return DeltaE::FMCII(rxFirst, rxSecond);
    case ToleranceFormula::Cmc: return DeltaE::CMC(rxFirst, rxSecond, t[1], t[2]);
    case ToleranceFormula::Labqv: return DeltaE::LABqv(rxFirst, rxSecond);
    case ToleranceFormula::Cie94: return DeltaE::dE94(rxFirst, rxSecond, t[1], t[2], t[3]);
    case ToleranceFormula::Ciede2000: return DeltaE::dE2000(rxFirst, rxSecond, t[1], t[2], t[3]);
    case ToleranceFormula::Cielab: break;
    }
    return DeltaE::CIELAB(rxFirst, rxSecond);
}

namespace
{
// The counts must match the enums. The lookup is not range-checked, and a row or text left out of
// the table would be a null pointer.
constexpr int cgNrOfPlaces = 7;
constexpr int cgNrOfFormulas = 6;

// By place, then by formula in the order of ToleranceFormula.
const char* const cgLabels[cgNrOfPlaces][cgNrOfFormulas] = {
    {" - deltaE CIELAB", " - deltaE FMCII", " - deltaE CMC ", " - deltaE LABqv", " - deltaE 94", " - deltaE 2000"},
    {"  CIELAB", "  FMCII", "  CMC ", "  LABqv", " 94", " 2000"},
    {"CIELAB", "FMCII", "CMC ", "LABqv", "94", "2000"},
    {"dE*", "dE", "dE", "dEqv", "dE* 94", "dE2000"},
    {"dE*", "dE", "dE CMC", "dEqv", "dE* 94", "dE 2000"},
    {"dE*", "dE", "dE", "dEqv", "dE94", "dE2000"},
    {"dE*", "dE", "dE", "dEqv", "dE* 94", "dE 2000"},
};

// In the table the CMC texts of these three places end in a space, ready for the values to follow.
bool CarriesCmcValues(TolerancePlace axPlace)
{
    return axPlace == TolerancePlace::TitleSuffix || axPlace == TolerancePlace::TrendTitleSuffix ||
           axPlace == TolerancePlace::TableHead;
}
} // namespace

String GetToleranceLabel(TolerancePlace axPlace, const CXFTolerance& rxTolerance)
{
    ToleranceFormula alFormula = GetToleranceFormula(rxTolerance.GetToleranceModus());
    // For a title suffix, mode 6 gives " - deltaE 94", while mode 3 with values 2 and 1 gives " -
    // deltaE CMC 2.00 : 1.00".
    String alLabel(cgLabels[int(axPlace)][int(alFormula)]);
    if (alFormula == ToleranceFormula::Cmc && CarriesCmcValues(axPlace))
        alLabel = alLabel + GString(rxTolerance[1], 2) + " : " + GString(rxTolerance[2], 2);
    return alLabel;
}
