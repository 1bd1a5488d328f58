/*
 * Translates between the file's enumeration codes, the program's codes and display texts. Most
 * conversions go through small tables with a fixed answer for codes they lack: -1 for numbers,
 * "not def." for texts. THIllumination adds logic of its own, since daylight and fluorescent lamps
 * need a second number besides the code.
 */
#include "exchange/q27/Q27Enums.h"

#include <map>

namespace
{
String TextOf(int32_t axValue, const std::map<int32_t, const char16_t*>& rxTexts)
{
    auto plText = rxTexts.find(axValue);
    return plText == rxTexts.end() ? String("not def.") : String(plText->second);
}

int Lookup(int axValue, const std::map<int, int>& rxTable)
{
    auto plEntry = rxTable.find(axValue);
    return plEntry == rxTable.end() ? -1 : plEntry->second;
}
} // namespace

String THPhysIlluminant::ToString() const
{
    return TextOf(amValue, {{0, u"A"}, {1, u"D65"}, {2, u"UV"}});
}

String THOpticalGeometry::ToString() const
{
    return TextOf(amValue, {{35, u"45/0"}, {0, u""}, {1, u""}, {32, u""}, {33, u""}, {34, u""}, {36, u""},
                            {37, u""}, {64, u""}, {65, u""}});
}

String THGlossTrap::ToString() const
{
    return TextOf(amValue, {{0, u""}, {1, u""}, {2, u""}, {3, u""}});
}

String THPhysicalFilter::ToString() const
{
    return TextOf(amValue, {{1, u"No"}, {2, u"Pol"}, {3, u"D65"}, {4, u"UVCut"}, {10, u"Custom"}, {11, u"CalChk"},
                            {12, u"ND 0"}});
}

namespace
{
// Each ToFile table and its FromFile table are inverses and must be changed together: program
// filter 5 is file code 4, and 4 leads back to 5. An entry in one alone would not survive a round
// trip.
const std::map<int, int> glFilterToFile = {{1, 1}, {2, 2}, {3, 3}, {5, 4}, {6, 10}, {10, 11}, {11, 12}};
const std::map<int, int> glFilterFromFile = {{1, 1}, {2, 2}, {3, 3}, {4, 5}, {10, 6}, {11, 10}, {12, 11}};
const std::map<int, int> glDStdToFile = {{0, 2}, {1, 5}, {2, 0}, {3, 1}, {4, 6}, {8, 7}, {9, 3}, {10, 4}};
const std::map<int, int> glDStdFromFile = {{2, 0}, {5, 1}, {0, 2}, {1, 3}, {6, 4}, {7, 8}, {3, 9}, {4, 10}};
} // namespace

void THPhysicalFilter::SetFromValueFilterType(int axFilter)
{
    // An unknown filter becomes 0 and not -1, because this class's range starts at 0 and -1 would
    // fail CheckData. Reading 0 back gives -1.
    int alValue = Lookup(axFilter, glFilterToFile);
    amValue = alValue < 0 ? 0 : alValue;
}

int THPhysicalFilter::ToValueFilterType() const
{
    return Lookup(amValue, glFilterFromFile);
}

String THMeasureMode::ToString() const
{
    return TextOf(amValue, {{0, u"Reflection"}, {1, u"Transmission"}, {2, u"Emission"}});
}

String THObserver::ToString() const
{
    return TextOf(amValue, {{0, u"2\u00B0"}, {1, u"10\u00B0"}});
}

void THObserver::SetFromObserverType(int axObserver)
{
    amValue = axObserver == 0 || axObserver == 1 ? axObserver : -1;
}

int THObserver::ToObserverType() const
{
    return amValue == 0 || amValue == 1 ? amValue : -1;
}

String THWhiteBase::ToString() const
{
    return TextOf(amValue, {{0, u"Abs"}, {1, u"Pap"}, {2, u"Auto"}});
}

void THWhiteBase::SetFromStoredWBaseType(int axWhiteBase)
{
    // Stored code 0 means paper; any other value becomes absolute. "Auto" is never produced here.
    amValue = axWhiteBase == 0 ? 1 : 0;
}

int THWhiteBase::ToStoredWBaseType() const
{
    // "Auto" and anything unknown measure absolute.
    return amValue == 1 ? 0 : 1;
}

String THDensityStd::ToString() const
{
    return TextOf(amValue, {{0, u"DIN"}, {1, u"DIN NB"}, {2, u"ANSI A"}, {3, u"ANSI E"}, {4, u"ANSI I"},
                            {5, u"ANSI T"}, {6, u"SPI"}, {7, u"User"}});
}

void THDensityStd::SetFromDStdType(int axStandard)
{
    // A standard without a file code is stored as -1, which CheckData still accepts.
    amValue = Lookup(axStandard, glDStdToFile);
}

int THDensityStd::ToDStdType() const
{
    return Lookup(amValue, glDStdFromFile);
}

bool THIllumination::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    switch (axIndex)
    {
    case 0:
        return q27::DescribeEnum(rxMember, amIlluminant);
    case 1:
        return q27::Describe(rxMember, MemberKind::Short, &amTemperature);
    case 2:
        return q27::Describe(rxMember, MemberKind::Byte, &amNumber);
    }
    return false;
}

bool THIllumination::CheckData() const
{
    // All three values are checked, even the number the current illuminant does not use; the
    // initial 65 and 8 keep an unused one valid.
    return q27::InRange(amIlluminant, -1, 10) && q27::InRange(amTemperature, 30, 300) && q27::InRange(amNumber, 1, 12);
}

void THIllumination::SetTemperature(int axTemperature)
{
    if (q27::InRange(axTemperature, 30, 300))
        amTemperature = int16_t(axTemperature);
}

void THIllumination::SetFluorescentNumber(int axNumber)
{
    if (q27::InRange(axNumber, 1, 12))
        amNumber = uint8_t(axNumber);
}

String THIllumination::ToString() const
{
    // Daylight with 65 reads "D65", the same text as the fixed code 2, so the text does not tell
    // the two apart.
    if (amIlluminant == Daylight)
        return String("D" + std::to_string(amTemperature));
    if (amIlluminant == Fluorescent)
        return String("F" + std::to_string(amNumber));
    return TextOf(amIlluminant, {{0, u"A"}, {1, u"C"}, {2, u"D65"}, {3, u"D50"}, {5, u"F2"}, {6, u"F7"},
                                 {7, u"F11"}, {9, u"User"}});
}

void THIllumination::SetFromIllumType(int axIllumType, int axTemperature)
{
    // Codes with a fixed counterpart in the file; 25, 30 and 34 are F2, F7 and F11.
    static const std::map<int, int> glPlain = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {8, 9}, {25, 5}, {30, 6}, {34, 7}};
    amIlluminant = Lookup(axIllumType, glPlain);
    // Code 16 is not in the table and takes its number from axTemperature. A number outside the
    // range leaves the earlier temperature in place.
    if (axIllumType == DaylightIllumType)
    {
        amIlluminant = Daylight;
        SetTemperature(axTemperature);
    }
    else if (amIlluminant < 0 && axIllumType >= 24 && axIllumType <= 35)
    {
        amIlluminant = Fluorescent;
        // Reached only by lamps without a fixed code: 28 gives 28 - 23 = 5, so F5. Codes fitting
        // no case leave the illuminant at -1.
        amNumber = uint8_t(axIllumType - 23);
    }
}

int THIllumination::ToIllumType() const
{
    // Two file forms can lead to one program code: fixed code 5 and fluorescent number 2 both give
    // 25.
    static const std::map<int, int> glPlain = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 16}, {5, 25}, {6, 30}, {7, 34}, {9, 8}};
    if (amIlluminant == Fluorescent)
        return q27::InRange(amNumber, 1, 12) ? 23 + amNumber : -1;
    return Lookup(amIlluminant, glPlain);
}

// The second number counts only where the illuminant uses it, so two D50 objects with different
// temperatures are equal. Fixed F2 and fluorescent number 2 are not, as their codes differ.
bool operator==(const THIllumination& a, const THIllumination& b)
{
    if (a.amIlluminant != b.amIlluminant)
        return false;
    if (a.amIlluminant == THIllumination::Daylight)
        return a.amTemperature == b.amTemperature;
    if (a.amIlluminant == THIllumination::Fluorescent)
        return a.amNumber == b.amNumber;
    return true;
}
