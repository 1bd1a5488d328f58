/*
 * Runs a measurement and keeps its spectra for the host to read value by value. Measure clears the
 * old values, sends the command and lets GetMeasData fetch the data; that asks for the filter
 * first, because it decides which sets exist, and then parses one reply per set into amBuffer. Set
 * s starts at s * SET_STRIDE in that buffer. GetMeasData answers 1 for success and 0 for failure,
 * while Measure returns the driver's error code.
 */
#include "driver/CInstrument.h"

#include "driver/BusyProtocol.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"

#include <charconv>
#include <cstdio>
#include <sstream>

namespace Kivex
{
void CInstrument::SetSpectralSets()
{
    // Count and names change together under the lock GetSetName takes, so a reader cannot pair a
    // new count with old names.
    std::lock_guard alLock(amTextMutex);
    if (amM1Mode)
    {
        amSetCount = 1;
        amSetNames[0] = "M1";
    }
    else
    {
        amSetCount = 3;
        amSetNames[0] = "M0";
        amSetNames[1] = "M2";
        amSetNames[2] = "M3";
    }
}

// Returns a copy made under the lock; a set out of range gives an empty name.
std::string CInstrument::GetSetName(int axSet)
{
    std::lock_guard alLock(amTextMutex);
    if (axSet < 0 || axSet >= amSetCount)
        return {};
    return amSetNames[std::size_t(axSet)];
}

bool CInstrument::ReadSetValues(const std::string& rxReply, const std::string& rxSet, float* pxValues)
{
    std::istringstream alWords(rxReply.substr(0, 1000));
    std::string alWord;
    // The first two words of the reply are skipped; the values start at the third.
    alWords >> alWord >> alWord;
    for (int i = 0; i < WAVELENGTH_COUNT; ++i)
    {
        float alValue = 0;
        bool alNumber = false;
        if (alWords >> alWord)
        {
            auto [plEnd, alError] = std::from_chars(alWord.data(), alWord.data() + alWord.size(), alValue);
            // The whole word must be a number, so "0.12x" is refused.
            alNumber = alError == std::errc() && plEnd == alWord.data() + alWord.size();
        }
        if (!alNumber)
        {
            char alText[160];
            // i is the index of the value that failed, which equals the count of good ones. Those
            // are already in pxValues.
            std::snprintf(alText, sizeof alText, "FAILED GetMeasData: Insufficient spectral data - Angle=%s, Last WL=%d",
                          rxSet.c_str(), i);
            SetDriverError(KIVEX_ERR_SPECTRAL_DATA, alText);
            return false;
        }
        pxValues[i] = alValue;
    }
    return true;
}

// Counts as success: the error code is cleared last and 1 is returned.
int CInstrument::NoData()
{
    if (IsConnected())
        UpdateInstrumentStatus();
    SetDriverErrorCode(0);
    return 1;
}

void CInstrument::ClearMeasurement()
{
    // Clears every set, not just amSetCount of them, so nothing remains from a mode with more
    // sets.
    for (int s = 0; s < MAX_SETS; ++s)
        for (int i = 0; i < WAVELENGTH_COUNT; ++i)
            amBuffer[std::size_t(s * SET_STRIDE + i)] = 0.0f;
}

int CInstrument::GetMeasData()
{
    std::string alReply;
    if (DoSeriesCommand("Meas Get IllumFilter", alReply, 3000, true) != 0)
        return 0;
    amM1Mode = GetReplyData(alReply) == "M1";
    SetSpectralSets();
    for (int s = 0; s < amSetCount; ++s)
    {
        std::string alName = GetSetName(s);
        const int alStatus = DoSeriesCommand("Meas Get " + alName, alReply);
        // The buffer stays empty: the host finds no values in any set.
        if (alStatus == 177)
        {
            // Sets read earlier in this loop are wiped too.
            ClearMeasurement();
            return NoData();
        }
        if (alStatus != 0)
            return 0;
        if (!ReadSetValues(alReply, alName, &amBuffer[std::size_t(s * SET_STRIDE)]))
        {
            RefuseReply(alReply);
            return 0;
        }
    }
    UpdateInstrumentStatus();
    SetDriverErrorCode(0);
    return 1;
}

int CInstrument::Measure()
{
    // The instrument's first busy estimate bounds the whole measurement.
    BusyBudget alBudget;
    // Done before the command, so a failed one leaves zeros instead of the previous spectra.
    amDataReady = false;
    ClearMeasurement();
    std::string alReply;
    int alResult = DoCommand("MEAS", alReply, 4000);
    if (alResult == 0)
    {
        if (GetMeasData())
            amDataReady = true;
    }
    else if ((alResult >= 131 && alResult <= 137) || alResult == 142)
    {
        SetDriverError(KIVEX_ERR_NEEDS_CALIBRATION, "FAILED Measure: Needs Calibration");
        amCalibrated = false;
    }
    else
    {
        char alText[64];
        std::snprintf(alText, sizeof alText, "FAILED Measure: Status %02X", unsigned(alResult));
        // Keeps the present error code and replaces only its text; result 138 reads "Status 8A".
        SetDriverError(DriverErrorCode(), alText);
    }
    return DriverErrorCode();
}

float CInstrument::GetSpectralValue(int axSet, int axIndex)
{
    // Any read uses up the ready flag, even one with an index out of range.
    amDataReady = false;
    if (axIndex < 0 || axIndex >= WAVELENGTH_COUNT)
        return 0.0f;
    int alCount = amSetCount;
    if (axSet < 0)
        axSet = 0;
    // Unlike GetSetName, a set out of range is moved to the nearest one: with 3 sets, 5 reads set
    // 2 and -1 reads set 0.
    if (axSet >= alCount)
        axSet = alCount - 1;
    return amBuffer[std::size_t(axSet * SET_STRIDE + axIndex)];
}
} // namespace Kivex
