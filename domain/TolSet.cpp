/*
 * Loads, holds and saves one row of values per tolerance mode, plus the current mode and the check
 * factor. One key table drives both reading and writing, so a row is saved under the key it is
 * loaded from. Reading clears the rows and fills them from the configuration or the defaults;
 * SetData then replaces a single row and makes its mode current. Numbers pass through a parser and
 * a formatter that always use a point, because the comma separates the values of a list.
 */
#include "domain/TolSet.h"

#include "platform/base/LogFile.h"
#include "platform/base/String.h"
#include "platform/instrument/Toleranz.h"
#include "platform/util/Config.h"

#include <charconv>
#include <cctype>
#include <cmath>

namespace
{
const char* const cgGroup = "Tolerance";

// A value list of the group: its key, mode, default and the number of values stored.
struct ListKey
{
    const char* pmKey;
    // Row in amValues, not the position in cgLists: "2000_dE" stands eighth but fills row 10.
    uint16_t amMode;
    const char* pmDefault;
    // Values past this count are neither read nor written; "CMC" has 3, so after a read the last
    // three of its row are 0.
    uint16_t amCount;
};

// In the order the group is read and written.
constexpr ListKey cgLists[] = {
    {"CIE_dE", 0, "3.00", 1},
    {"CIE_dLab", 1, "2.00,1.50,1.50,2.00,1.50,1.50", 6},
    {"FMC", 2, "3.00", 1},
    {"CMC", 3, "3.00,2.00,1.00", 3},
    {"QV_dE", 5, "3.00", 1},
    {"QV_dLab", 4, "2.00,1.50,1.50,2.00,1.50,1.50", 6},
    {"94_dE", 6, "3.00,1.00,1.00,1.00", 4},
    {"2000_dE", 10, "3.00,1.00,1.00,1.00", 4},
    {"dD", 7, "0.05, 0.05, 0.05, 0.05", 4},
    {"CIE_dLCH", 8, "2.00, 1.50, 1.50, 2.00, 1.50, 1.50", 6},
    {"QV_dLCH", 9, "2.00, 1.50, 1.50, 2.00, 1.50, 1.50", 6},
};

// The names "Mode" is compared with, in order; anything else is mode 0.
constexpr std::pair<const char*, uint16_t> cgModeNames[] = {
    {"CIE_dLab", 1}, {"FMC", 2},      {"CMC", 3}, {"QV_dE", 5},    {"QV_dLab", 4},
    {"94_dE", 6},    {"2000_dE", 10}, {"dD", 7},  {"CIE_dLCH", 8}, {"QV_dLCH", 9},
};

// Indexed by mode, so the order matters: slot 4 is "QV_dLab" and slot 5 "QV_dE". It must agree
// with cgModeNames, or a saved mode would be read back as another one.
constexpr const char* cgNameOfMode[TolSet::NrOfModes] = {"CIE_dE", "CIE_dLab", "FMC",      "CMC",     "QV_dLab", "QV_dE",
                                                         "94_dE",  "dD",       "CIE_dLCH", "QV_dLCH", "2000_dE"};
} // namespace

TolSet::TolSet(Config* pxConfig) : pmConfig(pxConfig)
{
    ReadFromConfig(pxConfig);
}

TolSet::TolSet(Config* pxConfig, const Toleranz& rxTolerance, float axCheckFactor)
{
    // Reading comes first because it overwrites all rows; the tolerance then replaces only its own
    // mode's row, the current mode and the check factor. pmConfig stays null, so WriteToConfig
    // answers false for such a set.
    ReadFromConfig(pxConfig);
    TolSet::SetData(rxTolerance, axCheckFactor);
}

TolSet::~TolSet() = default;

void TolSet::SetData(const Toleranz& rxTolerance, float axCheckFactor)
{
    const CXFToleranceModusType alMode = rxTolerance.GetToleranceModus();
    // Tested before any member changes, since the mode becomes the row index; a refused tolerance
    // leaves the check factor alone too.
    if (alMode < 0 || alMode >= NrOfModes)
    {
        LogFile::Instance().Write("Tolerance set: mode " + std::to_string(alMode) + " has no row, the set stays",
                                  "Tolerance");
        return;
    }
    amMode = uint16_t(alMode);
    for (uint16_t i = 0; i < NrOfValues; ++i)
        amValues[amMode][i] = rxTolerance[i];
    amCheckFactor = axCheckFactor;
}

void TolSet::GetData(Toleranz& rxTolerance, float& rxCheckFactor)
{
    const auto& rlRow = amValues[amMode];
    rxTolerance.SetV(rlRow[0], rlRow[1], rlRow[2], rlRow[3], rlRow[4], rlRow[5]);
    rxTolerance.SetToleranceModus(amMode);
    rxCheckFactor = amCheckFactor;
}

void TolSet::ReadFromConfig(Config* pxConfig)
{
    // Clearing first leaves 0 in the places that no key fills, also when the set is read a second
    // time.
    for (auto& rlRow : amValues)
        rlRow.fill(0.0f);
    // Without a configuration every key has its default.
    auto alRead = [pxConfig](const char* pxKey, const char* pxDefault) {
        return pxConfig ? pxConfig->ReadKey(String(pxKey), String(pxDefault)) : String(pxDefault);
    };
    // The group has to be chosen before the first ReadKey, which is given only a key and a
    // default.
    if (pxConfig)
        pxConfig->SetGroup(String(cgGroup));
    const String alMode = alRead("Mode", "CIE_dE");
    // "CIE_dE" is not in cgModeNames; it gets its mode 0 from here, as an unknown name does.
    amMode = 0;
    for (const auto& [plName, alValue] : cgModeNames)
        if (alMode.EqualsIgnoreCase(String(plName)))
        {
            amMode = alValue;
            break;
        }
    for (const ListKey& rlList : cgLists)
    {
        const String alText = alRead(rlList.pmKey, rlList.pmDefault);
        // A short list is filled with 0, not with the defaults: "2.5,1" under "CMC" gives 2.5, 1
        // and 0. Surplus parts are ignored.
        for (uint16_t i = 0; i < rlList.amCount; ++i)
            amValues[rlList.amMode][i] =
                i < alText.GetTokenCount(u',') ? ParseNumber(alText.GetToken(i, u',').ToStdString()) : 0.0f;
    }
    amCheckFactor = ParseNumber(alRead("CheckFactor", "1.0").GetToken(0, u',').ToStdString());
}

bool TolSet::WriteToConfig()
{
    if (!pmConfig)
        return false;
    Toleranz alTolerance;
    float alCheckFactor = 0.0f;
    GetData(alTolerance, alCheckFactor);
    pmConfig->SetGroup(String(cgGroup));
    bool alWritten = pmConfig->WriteKey(String("Mode"), String(GetModeName(amMode)));
    for (const ListKey& rlList : cgLists)
    {
        std::string alText;
        for (uint16_t i = 0; i < rlList.amCount; ++i)
            alText += (i ? "," : "") + FormatNumber(amValues[rlList.amMode][i]);
        // WriteKey stands left of the && so that the remaining keys are still written after one
        // has failed.
        alWritten = pmConfig->WriteKey(String(rlList.pmKey), String(alText)) && alWritten;
    }
    alWritten = pmConfig->WriteKey(String("CheckFactor"), String(FormatNumber(amCheckFactor))) && alWritten;
    // A key that fails is only logged; the answer true says that there was a configuration to
    // write to.
    if (!alWritten)
        LogFile::Instance().Write("Tolerance set: the group could not be written in full", "Tolerance");
    return true;
}

std::string TolSet::GetModeName(uint16_t axMode)
{
    return axMode < NrOfModes ? cgNameOfMode[axMode] : cgNameOfMode[0];
}

float TolSet::ParseNumber(const std::string& rxText)
{
    size_t alStart = rxText.find_first_not_of(" \t\r\n\f\v");
    if (alStart == std::string::npos)
        return 0.0f;
    // std::from_chars accepts no leading plus sign, so it is stepped over here: "+1.5" gives 1.5.
    if (rxText[alStart] == '+')
        ++alStart;
    const char* plBegin = rxText.data() + alStart;
    const char* plEnd = rxText.data() + rxText.size();
    const char* plDigits = plBegin < plEnd && *plBegin == '-' ? plBegin + 1 : plBegin;
    // Only digits and a point may open a number: no "nan", "inf" or hex.
    if (plDigits >= plEnd || !(std::isdigit(static_cast<unsigned char>(*plDigits)) || *plDigits == '.'))
        return 0.0f;
    float alValue = 0.0f;
    // from_chars ignores the locale, so the point is the decimal sign under any language setting.
    // It stops at the first foreign character: "1.5abc" gives 1.5.
    const auto [plStop, alError] = std::from_chars(plBegin, plEnd, alValue, std::chars_format::general);
    (void)plStop;
    // A number too large for a float, such as "1e99", is reported as an error and becomes 0.
    if (alError != std::errc() || !std::isfinite(alValue))
        return 0.0f;
    return alValue;
}

std::string TolSet::FormatNumber(float axValue)
{
    // Hundredths rounded half up, as the editor's fields hold them.
    const double alHundredths = std::floor(double(axValue) * 100.0 + 0.5);
    // The bound keeps the conversion to long long in range; infinities and values that are not a
    // number also end here.
    if (!std::isfinite(alHundredths) || std::fabs(alHundredths) > 1e15)
        return "0.00";
    const long long alWhole = static_cast<long long>(alHundredths);
    // The sign is put in front separately because whole-number division would lose it: -0.05 gives
    // -5 hundredths, and -5 / 100 is 0. With the magnitude the parts are "-", "0" and "05". Half
    // up means that 0.125 becomes "0.13" but -0.125 becomes "-0.12".
    const long long alAbs = alWhole < 0 ? -alWhole : alWhole;
    const std::string alCents = std::to_string(alAbs % 100);
    return (alWhole < 0 ? "-" : "") + std::to_string(alAbs / 100) + "." + (alCents.size() < 2 ? "0" : "") + alCents;
}
