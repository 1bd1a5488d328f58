/*
 * Reads one stored sample from the instrument and answers the getters from it. SetCurrentSample
 * empties the shared record, then ReadSample fills a local one over several exchanges and
 * publishes it in one assignment. amSampleMutex guards the shared record and is held only for such
 * copies, so getters do not wait for the instrument.
 */
#include "driver/CInstrument.h"

#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace Kivex
{
namespace
{
template <std::size_t N> void CopyCut(std::array<char, N>& rxField, const std::string& rxText)
{
    // Filling first and copying at most N - 1 characters leaves a terminator: a field of 45 holds
    // 44.
    rxField.fill('\0');
    std::copy_n(rxText.begin(), std::min(rxText.size(), N - 1), rxField.begin());
}

template <std::size_t N> std::string FieldText(const std::array<char, N>& rxField)
{
    // Stops at the first zero, or takes the whole field when there is none.
    return std::string(rxField.data(), std::find(rxField.begin(), rxField.end(), '\0') - rxField.begin());
}
} // namespace

int CInstrument::ClearSamples()
{
    std::string alReply;
    return DoCommand("Sample Clear ALL", alReply) == 0 ? 1 : 0;
}

int CInstrument::GetSampleCount()
{
    std::string alReply;
    if (DoSeriesCommand("Sample Get Count", alReply) != 0)
        return -1;
    const std::string alData = GetReplyData(alReply);
    int alCount = -1;
    auto [plEnd, alError] = std::from_chars(alData.data(), alData.data() + alData.size(), alCount);
    // The whole text has to be one number: "12" gives 12, while "12x", "-1" and an empty text are
    // refused.
    if (alError != std::errc() || plEnd != alData.data() + alData.size() || alCount < 0)
    {
        SetDriverError(KIVEX_ERR_SCREEN_DATA, "FAILED GetSampleCount: Invalid Data");
        return -1;
    }
    return alCount;
}

int CInstrument::SetCurrentSample(int axNumber)
{
    if (axNumber < 1)
        return 0;
    {
        std::lock_guard alLock(amSampleMutex);
        // Emptied before the read, so that a failed one does not leave the previous sample's
        // values under the new number.
        amSample = SampleRecord();
    }
    return ReadSample(axNumber);
}

int CInstrument::ReadSample(int axNumber)
{
    std::string alReply;
    const std::string alNumber = std::to_string(axNumber);
    // The last argument lets a reply that repeats an earlier frame be taken on trust; the next
    // DoSeriesCommand then checks it. Another series command of a different kind therefore has to
    // follow, here the first Refl read, or the aperture read when there are no sets.
    if (DoSeriesCommand("Sample Get IllumFilter " + alNumber, alReply, 3000, true) != 0)
        return 0;
    amM1Mode = GetReplyData(alReply) == "M1";
    SetSpectralSets();

    SampleRecord alRecord;
    std::string alAngles;
    // The limit keeps the offsets below inside the record's 5 x 45 values.
    const int alSets = std::min(amSetCount.load(), SAMPLE_SETS);
    for (int s = 0; s < alSets; ++s)
    {
        const std::string alName = GetSetName(s);
        const int alStatus = DoSeriesCommand("Sample Get Refl " + alNumber + " " + alName, alReply);
        // The record keeps no values and no set count.
        if (alStatus == 177)
            return NoData();
        if (alStatus != 0)
            return 0;
        // Set s starts at s x 45, so set 2 starts at 90.
        float* plValues = &alRecord.amValues[std::size_t(s * SAMPLE_SET_STRIDE)];
        if (!ReadSetValues(alReply, alName, plValues))
        {
            RefuseReply(alReply);
            std::lock_guard alLock(amSampleMutex);
            // Keeps the sets read before the refused one, 90 values when s is 2. The set count is
            // not written here, and GetSampleValue goes by that count.
            std::copy_n(alRecord.amValues.begin(), s * SAMPLE_SET_STRIDE, amSample.amValues.begin());
            return 0;
        }
        alAngles += (s ? " / " : "") + alName;
    }
    alRecord.amSetCount = alSets;

    // A failed aperture read does not fail the sample; the text then says "Unknown".
    std::string alAperture = "Unknown";
    if (DoSeriesCommand("Sample Get Aperture " + alNumber, alReply) == 0)
        alAperture = GetReplyData(alReply);
    std::string alSerial;
    {
        std::lock_guard alLock(amTextMutex);
        // Copied under its own lock, which is released before amSampleMutex is taken, so the two
        // are not held together here.
        alSerial = amSerial;
    }
    // Cut at the record's 511 characters.
    CopyCut(alRecord.amAttributes, "Mfg=Pellucor:Model=" + std::string(MODEL_NAME) + ":Serial Number=" + alSerial +
                                       ":Mode=Reflectance:Angles=" + alAngles +
                                       ":Calibration Status=Calibrated:Aperture=" + alAperture);
    {
        std::lock_guard alLock(amSampleMutex);
        amSample = alRecord;
    }
    // Clears the error that a failed aperture read may have left, as the sample itself was read.
    SetDriverErrorCode(0);
    return 1;
}

float CInstrument::GetSampleValue(int axSet, int axIndex)
{
    std::lock_guard alLock(amSampleMutex);
    // The set is checked against the sets really read, not the room for five. Set 1, index 3 is
    // value 48.
    if (axSet < 0 || axSet >= amSample.amSetCount || axIndex < 0 || axIndex >= SAMPLE_SET_STRIDE)
        return -1.0f;
    return amSample.amValues[std::size_t(axSet * SAMPLE_SET_STRIDE + axIndex)];
}

int CInstrument::GetSampleTagCount()
{
    std::lock_guard alLock(amSampleMutex);
    return amSample.amTagCount;
}

std::string CInstrument::GetSampleTag(int axTag)
{
    std::lock_guard alLock(amSampleMutex);
    // Checked against the six slots and not the tag count, so an unfilled slot gives an empty
    // text.
    if (axTag < 0 || axTag >= SAMPLE_TAG_SLOTS)
        return {};
    return FieldText(amSample.amTags[std::size_t(axTag)]);
}

std::string CInstrument::GetSampleReference()
{
    std::lock_guard alLock(amSampleMutex);
    return FieldText(amSample.amReference);
}

std::string CInstrument::GetSampleGroup()
{
    std::lock_guard alLock(amSampleMutex);
    return FieldText(amSample.amGroup);
}

std::string CInstrument::GetSampleAttributes()
{
    std::lock_guard alLock(amSampleMutex);
    return FieldText(amSample.amAttributes);
}

std::array<int, 6> CInstrument::GetSampleDateTime()
{
    std::lock_guard alLock(amSampleMutex);
    return amSample.amDateTime;
}
} // namespace Kivex
